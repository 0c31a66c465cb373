#pragma once
// The player's coin balance: "coins" plus "offline_coins" in the per-user store. Without a user the
// balance is local. With one, the game server keeps the authoritative balance: "coins" is the last
// balance it confirmed, "offline_coins" the coins found since, and every change goes to the server.
// Purchases with coins answer through their callback, exactly once.
#include <functional>
#include <vector>

#include "codes/CoinLimits.h"
#include "services/ECoinsPurchaseStatus.h"
#include "services/ICoinsCountChanged.h"

class Wallet {
public:
    using PurchaseCallback = std::function<void(ECoinsPurchaseStatus)>;
    // Decides a purchase in place of the wallet (tests): it gets the product and the callback, which
    // it may call at once or keep to call later.
    using PurchaseAnswer = std::function<void(int product, const PurchaseCallback& callback)>;

    // The most coins the balance can hold.
    static constexpr int kMaxCoins = kMaxCoinBalance;
    // Whether a balance told by the game server fits: not negative and not beyond kMaxCoins.
    static bool CanHold(double balance) { return CoinBalanceFits(balance); }

    static Wallet* getInstance();
    static void resetInstance();

    // Confirmed and offline coins together, at most kMaxCoins.
    int GetCoinsCount() const;
    // Sets the confirmed part of the balance; delegates hear the whole balance.
    void SetCoinsCount(const int& count);
    void FoundCoins(const int& amount, const char* source);
    // A first login with the game server: the balance so far plus `prize` become found coins (sent
    // to the new account), and the confirmed part starts at 0.
    void WelcomeNewPlayer(int prize);
    // Products without a coin price are not sold for coins (status 2).
    void BuyProduct(const int& product, const PurchaseCallback& callback, const char* source);
    int GetProductPrice(const int& product) const;
    const char* GetProductName(const int& product) const;
    const std::vector<int>& GetPacksQuantity() const { return m_packs; }
    void AddDelegate(ICoinsCountChanged* delegate);
    bool RemoveDelegate(ICoinsCountChanged* delegate);

    void SetPurchaseAnswerForTesting(PurchaseAnswer answer) { m_testAnswer = std::move(answer); }

    // What a product bought with coins gives (the store's content): the shell registers it at launch,
    // so that the wallet does not include the store that pays coins into it. Without one a bought
    // product is logged and gives nothing.
    using ContentProvider = std::function<void(int product)>;
    static void SetContentProvider(ContentProvider provider);

private:
    Wallet();
    void notify();
    void reportPurchase(int product, const char* source, const char* failure) const;

    std::vector<ICoinsCountChanged*> m_delegates;
    std::vector<int> m_packs;
    PurchaseAnswer m_testAnswer;
};
