#pragma once

class Boost;

// Told of every change of a boost count.
class ICountChanged {
public:
    virtual void OnCountChanged(Boost* boost, int count) = 0;

protected:
    ~ICountChanged() = default;
};
