/*
 * Starts purchases through Java and pays out their results on the main thread. Buy and
 * RestorePurchases schedule CheckBillingChanged and then call Java, whose answers are posted to
 * the shared s_results queue from another thread. The check stops itself when it finds a result,
 * so each purchase or restore schedules it again. It then empties the queue through deliver, which
 * grants completed products before it tells the observers.
 */
#include "services/InAppPurchases.h"

#include <jni.h>

#include <algorithm>
#include <utility>

#include "app/FBUserDefault.h"
#include "app/Singleton.h"
#include "codes/BoostTable.h"
#include "codes/EPurchaseProduct.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "services/AdmobHelper.h"
#include "services/JavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"
#include "services/Wallet.h"

namespace {

constexpr const char* kClass = "plinkora/InAppPurchases";
constexpr const char* kTag = "Purchase_Callback";
// Java names no product (0, the first id) when it cannot tell which purchase failed.
constexpr int kNoProduct = ProductExtraTime;

// Made on first use, so it can be set before the service exists, and it lies outside the instance,
// so resetInstance does not drop it.
InAppPurchases::BoostGrant& boostGrant() {
    static InAppPurchases::BoostGrant grant;
    return grant;
}

BoostTypes boostOf(int product) {
    for (const BoostRow& row : BoostRows()) {
        // The not-sold marker is excluded first, so a product id equal to it cannot match a boost
        // that has no product.
        if (row.product != kBoostNotSold && row.product == product) return row.type;
    }
    return BoostNone;
}

bool online() { return RazuzezEvuder::getInstance()->buHasInternetConnection(); }

}  // namespace

JavaHandoff<InAppPurchases::Result> InAppPurchases::s_results;

InAppPurchases* InAppPurchases::getInstance() {
    // The constructor is private; the lambda may call it because it is written inside a member
    // function.
    return Singleton<InAppPurchases>::get([] { return new InAppPurchases(); });
}

void InAppPurchases::resetInstance() {
    // The queue is static and outlives the instance; left filled, it would hand old results to the
    // next one.
    s_results.clear();
    Singleton<InAppPurchases>::reset();
}

void InAppPurchases::startChecking() {
    engine::Scheduler::getInstance().schedule(this, engine::toSelector(&InAppPurchases::CheckBillingChanged), 0.f,
                                              engine::Scheduler::kRepeatForever, 0.f, false);
}

bool InAppPurchases::Buy(const int& product) {
    if (!online()) return false;
    // The check and the tried product are both set before Java is called, so a result that comes
    // back at once finds them ready.
    startChecking();
    m_tryingProduct = product;
    JavaBridge::getInstance()->callVoid(kClass, "Buy", "(I)V", {product});
    return true;
}

void InAppPurchases::RestorePurchases() {
    if (!online()) return;
    startChecking();
    JavaBridge::getInstance()->callVoid(kClass, "RestorePurchases", "()V");
}

std::string InAppPurchases::GetLocalePrice(const int& product) {
    if (!online()) return "Buy";
    return JavaBridge::getInstance()->callString(kClass, "GetLocalePrice", "(I)Ljava/lang/String;", {product});
}

int InAppPurchases::GetStPackCoinsAmount() { return JavaBridge::getInstance()->callInt(kClass, "GetStPackCoinsAmount", "()I"); }

int InAppPurchases::GetStPackPercentage() { return JavaBridge::getInstance()->callInt(kClass, "GetStPackPercentage", "()I"); }

int InAppPurchases::GetStPackTiming() { return JavaBridge::getInstance()->callInt(kClass, "GetStPackTiming", "()I"); }

void InAppPurchases::CheckBillingChanged(float) {
    engine::log(engine::LogLevel::Info, kTag, "Purchase_Callback BillingChanged");
    std::optional<Result> result = s_results.take();
    // With nothing posted yet the check stays scheduled and looks again on the next call.
    if (!result) return;
    engine::log(engine::LogLevel::Info, kTag, "Purchase_Callback purchaseChanged");
    // Stopped before delivery, not after: an observer may call Buy while being told, and the check
    // it starts must not be cancelled here.
    engine::Scheduler::getInstance().unschedule(this, engine::toSelector(&InAppPurchases::CheckBillingChanged));
    // A restore may report several purchases at once: each is delivered, none waits for a later check.
    const engine::RefPtr<InAppPurchases> alive(this);  // a delivery may reset the service
    do {
        // The instance is compared before take(), so a service that was reset during delivery
        // takes no further result from the queue.
        deliver(*result);
    } while (Singleton<InAppPurchases>::current() == this && (result = s_results.take()));
}

void InAppPurchases::deliver(Result result) {
    if (result.status == TransactionComplete || result.status == TransactionCompleteAgain) {
        engine::log(engine::LogLevel::Info, kTag, "Purchase_Callback ProvideContent");
        // Granted before the observers are told, so they already see the new coins or boosts.
        ProvideContent(result.product, true, nullptr);
    } else if (result.product == kNoProduct || result.status == TransactionFailed || result.status == TransactionCancelled) {
        // After Buy(ProductCoinPack1), a failure that arrives with product 0 reaches the observers
        // as ProductCoinPack1. Completed results keep the product Java named, since a restore can
        // report products that were not just tried.
        result.product = m_tryingProduct;
    }
    // A copy, because an observer that removes itself changes m_observers during the loop. An
    // observer removed by another one is still called in this round, so it must live until the
    // round ends.
    const std::vector<ITransactionObserver*> observers = m_observers;
    const ETransactionStatus status = static_cast<ETransactionStatus>(result.status);
    for (ITransactionObserver* observer : observers) observer->TransactionStatusChanged(result.product, status);
}

void InAppPurchases::firstPurchase() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Ads are removed once, at the first coin pack or starter pack; boosts and full life do not
    // come through here.
    if (store->getBoolForKey(kDidBuyKey, false)) return;
    store->setBoolForKey(kDidBuyKey, true);
    AdmobHelper::getInstance()->removeAds();
}

void InAppPurchases::SetBoostGrant(BoostGrant grant) { boostGrant() = std::move(grant); }

// The boost table is asked first, then the fixed products; an id that matches none grants nothing.
// Only the boost branch uses the listener.
void InAppPurchases::ProvideContent(const int& product, bool, ICountChanged* listener) {
    const int amount = GetProductAmount(product);
    const BoostTypes boost = boostOf(product);
    if (boost != BoostNone) {
        Ulvaris::getInstance()->ReportCustomInventory("Increase", amount, boost, "Boost Buy");
        if (boostGrant()) {
            boostGrant()(boost, amount, listener);
        } else {
            engine::log(engine::LogLevel::Warning, kTag, "no boost grant is registered: bought boost %d not added",
                        static_cast<int>(boost));
        }
    } else if (product == ProductFullLife) {
        FBUserDefault::getInstance()->setDoubleForKey("life_level", 100.0);
        FlushUserDefaults();
    } else if (product >= ProductCoinPack1 && product <= ProductCoinPack5) {
        firstPurchase();
        // ProductCoinPack1 reads entry 0 and each later pack the entry at its distance from it, so
        // the pack ids must stay in the order of the wallet's list. The list needs an entry for
        // every pack, as at() throws past the end.
        const int coins = Wallet::getInstance()->GetPacksQuantity().at(static_cast<size_t>(product - ProductCoinPack1));
        engine::log(engine::LogLevel::Info, kTag, "Purchase_Callback FoundCoins");
        Wallet::getInstance()->FoundCoins(coins, "Store");
    } else if (product == ProductStarterPack || product == ProductStarterPackButton) {
        firstPurchase();
        engine::UserDefault::getInstance()->setBoolForKey(kDidBuyStarterKey, true);
        // The amount is asked from Java at the moment of the grant, not fixed here.
        const int coins = GetStPackCoinsAmount();
        engine::log(engine::LogLevel::Info, kTag, "Purchase_Callback FoundCoins");
        Wallet::getInstance()->FoundCoins(coins, "Store");
    }
}

int InAppPurchases::GetProductAmount(int product) const {
    // One sniper purchase adds 3 to its boost count; other valid products count as 1, and ids
    // outside the product range as 0.
    if (product == ProductSniper) return 3;
    if (product == ProductUnused || product == ProductMoreShots || product < ProductExtraTime ||
        product > ProductStarterPackButton) {
        return 0;
    }
    return 1;
}

int InAppPurchases::ConvertBoostToProduct(const BoostTypes& boost) const {
    const BoostRow* row = FindBoostRow(boost);
    // A boost without a row gives 0, the same number as ProductExtraTime, so the result alone does
    // not show that the lookup failed.
    return row ? row->product : kNoProduct;
}

void InAppPurchases::AddObserver(ITransactionObserver* observer) {
    // A second registration is ignored, so an observer is told once per result and one removal is
    // enough.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void InAppPurchases::RemoveObserver(ITransactionObserver* observer) {
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

// Called on a Java thread, so it only posts to the queue and touches no instance.
void InAppPurchases::purchaseFinished(int product, int status) { s_results.post(Result{product, status}); }

// The Java runtime finds this function by its name, built from the package, class and method, so
// it must change together with the Java side. Failures can pass through it too, as the status is
// handed on unchecked.
extern "C" JNIEXPORT void JNICALL Java_plinkora_InAppPurchases_callBackPurchaseSuccess(JNIEnv*, jclass, jint product,
                                                                                       jint status) {
    engine::log(engine::LogLevel::Info, "Purchase_Callback", "Purchase_Callback callback called");
    InAppPurchases::purchaseFinished(product, status);
}
