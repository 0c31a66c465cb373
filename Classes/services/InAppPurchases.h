#pragma once
// The store: sells coin packs and the starter pack through the Java billing (plinkora/InAppPurchases),
// restores purchases, shows localised prices, and grants the content of a product, both after a
// store purchase and for purchases with coins. Billing results arrive on a Java thread, are queued,
// and each one is delivered once on the main thread by the per-frame check.
#include <functional>
#include <string>
#include <vector>

#include "codes/BoostTypes.h"
#include "engine/Ref.h"
#include "services/ITransactionObserver.h"
#include "services/JavaHandoff.h"

class ICountChanged;

class InAppPurchases : public engine::Ref {
public:
    static constexpr const char* kDidBuyKey = "did_buy";
    static constexpr const char* kDidBuyStarterKey = "did_buy_starter";

    static InAppPurchases* getInstance();
    // Tests: drops the instance, its schedule, its observers and every result not yet delivered.
    static void resetInstance();

    // False only when offline; then nothing is scheduled and no observer hears of it.
    bool Buy(const int& product);
    void RestorePurchases();
    // "Buy" when offline.
    std::string GetLocalePrice(const int& product);
    int GetStPackCoinsAmount();
    int GetStPackPercentage();
    int GetStPackTiming();
    // Grants one purchase of a product; the listener goes to the boost count it changes.
    void ProvideContent(const int& product, bool, ICountChanged* listener);
    // How a bought boost reaches its count, which the board keeps: the shell registers it at
    // launch. Without one a bought boost is logged and not added.
    using BoostGrant = std::function<void(BoostTypes, int amount, ICountChanged* listener)>;
    static void SetBoostGrant(BoostGrant grant);
    int GetProductType(int product) const { return product; }
    int GetProductAmount(int product) const;
    int ConvertBoostToProduct(const BoostTypes& boost) const;
    void AddObserver(ITransactionObserver* observer);
    void RemoveObserver(ITransactionObserver* observer);
    void CheckBillingChanged(float dt);

    // Java threads: one billing result.
    static void purchaseFinished(int product, int status);

private:
    struct Result {
        int product;
        int status;
    };

    InAppPurchases() = default;
    void startChecking();
    void deliver(Result result);
    void firstPurchase();

    std::vector<ITransactionObserver*> m_observers;
    int m_tryingProduct = 0;
    static JavaHandoff<Result> s_results;
};
