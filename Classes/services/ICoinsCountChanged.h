#pragma once
// Told of every change of the coin balance. Observers register with the wallet and remove themselves
// before they are destroyed.
class Wallet;

class ICoinsCountChanged {
public:
    virtual void OnCoinsCountChanged(Wallet* wallet, const int& count) = 0;

protected:
    ~ICoinsCountChanged() = default;
};
