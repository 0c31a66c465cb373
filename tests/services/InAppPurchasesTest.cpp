/*
 * Drives a purchase from the request to the granted content, with prepared answers standing in for
 * Java. Buy or RestorePurchases goes out through the bridge, the result comes back on another
 * thread through purchaseFinished, and the scheduled CheckBillingChanged passes it to the
 * observers on a later frame. Results therefore show only after runner.step. The last tests call
 * ProvideContent and the lookup methods directly, without a round trip.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "ServicesTest.h"
#include "app/FBUserDefault.h"
#include "board/Boost.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "services/InAppPurchases.h"
#include "codes/EPurchaseProduct.h"
#include "services/Wallet.h"

namespace {

constexpr const char* kStore = "plinkora/InAppPurchases";

struct Observer : ITransactionObserver {
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override {
        seen.emplace_back(product, status);
        // Removing itself inside the notification changes the observers while the store is still
        // telling them, and those after this one must still hear the result.
        if (removeSelf) InAppPurchases::getInstance()->RemoveObserver(this);
    }
    std::vector<std::pair<int, int>> seen;
    bool removeSelf = false;
};

class InAppPurchasesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        store = InAppPurchases::getInstance();
        store->AddObserver(&observer);
    }
    void TearDown() override {
        // The store keeps a pointer to this member, so it is taken out before the fixture goes.
        // After a test with removeSelf this is a second removal, which has to be harmless.
        store->RemoveObserver(&observer);
        ServicesTest::TearDown();
    }
    bool checking() const {
        return engine::Scheduler::getInstance().isScheduled(store,
                                                            engine::toSelector(&InAppPurchases::CheckBillingChanged));
    }
    static int boostCount(BoostTypes type) {
        Boost boost(type, nullptr, Boost::KeyFor(type));
        boost.Load();
        return boost.GetCount();
    }
    // The join means the result has been handed over when this returns, yet nothing reaches the
    // observers until the next step.
    void answerFromJava(int product, int status) {
        std::thread javaThread([=] { InAppPurchases::purchaseFinished(product, status); });
        javaThread.join();
    }

    InAppPurchases* store = nullptr;
    Observer observer;
};

TEST_F(InAppPurchasesTest, OfflineBuyRefusesAndSchedulesNothing) {
    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(false));
    EXPECT_FALSE(store->Buy(ProductCoinPack1));
    EXPECT_FALSE(checking());
    EXPECT_TRUE(java->callsOf(kStore, "Buy").empty());
    EXPECT_EQ(store->GetLocalePrice(ProductCoinPack1), "Buy");
}

TEST_F(InAppPurchasesTest, ACompletedCoinPackIsGrantedOnceOnTheNextFrame) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(store->Buy(ProductCoinPack2));
    EXPECT_EQ(java->callsOf(kStore, "Buy").at(0).args, std::vector<JavaArg>{ProductCoinPack2});
    runner.step(2);
    EXPECT_TRUE(observer.seen.empty());
    EXPECT_TRUE(log.contains("Purchase_Callback BillingChanged"));
    answerFromJava(ProductCoinPack2, TransactionComplete);
    // Three frames follow one answer, which must be delivered once and end the check. The balance
    // goes from 30 to 60, as this pack holds 30 coins.
    runner.step(3);
    EXPECT_EQ(observer.seen, (std::vector<std::pair<int, int>>{{ProductCoinPack2, TransactionComplete}}));
    EXPECT_FALSE(checking());
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 60);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("did_buy", false));
    EXPECT_EQ(java->callsOf("plinkora/JubravaActivity", "removeAds").size(), 1u);
}

TEST_F(InAppPurchasesTest, ResultsThatArriveTogetherAreAllDelivered) {
    store->RestorePurchases();
    answerFromJava(ProductCoinPack1, TransactionComplete);
    answerFromJava(ProductStarterPackButton, TransactionCompleteAgain);
    // Prepared after the results came in but before the frame, so the 100 coins count only if the
    // amount is asked for while granting.
    java->answer(kStore, "GetStPackCoinsAmount", JavaResult(100));
    runner.step();
    EXPECT_EQ(observer.seen, (std::vector<std::pair<int, int>>{{ProductCoinPack1, TransactionComplete},
                                                              {ProductStarterPackButton, TransactionCompleteAgain}}));
    // 30 at the start, 9 from the first coin pack and 100 from the starter pack make 139.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30 + 9 + 100);
    // The second purchase does not turn the banner off again.
    EXPECT_EQ(java->callsOf("plinkora/JubravaActivity", "removeAds").size(), 1u);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false));
}

TEST_F(InAppPurchasesTest, FailedAndCancelledPurchasesNameTheProductBeingBought) {
    observer.removeSelf = true;
    Observer second;
    store->AddObserver(&second);
    store->Buy(ProductStarterPackButton);
    // Java names product 0 here, and the observers get the product passed to Buy instead.
    answerFromJava(0, TransactionCancelled);
    runner.step();
    EXPECT_EQ(observer.seen, (std::vector<std::pair<int, int>>{{ProductStarterPackButton, TransactionCancelled}}));
    EXPECT_EQ(second.seen, observer.seen);
    store->RemoveObserver(&second);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false));
}

// Unlike a cancellation, a completion keeps the 0 it came with: the product passed to Buy is not
// filled in, so no Sniper is given for a result that does not name it.
TEST_F(InAppPurchasesTest, ACompletionNamingProductZeroGrantsNothing) {
    store->Buy(ProductSniper);
    answerFromJava(0, TransactionComplete);
    runner.step();
    EXPECT_EQ(observer.seen, (std::vector<std::pair<int, int>>{{0, TransactionComplete}}));
    EXPECT_EQ(boostCount(BoostSniper), 0);
}

TEST_F(InAppPurchasesTest, ProvideContentGrantsEachProductAsItsTableSays) {
    const std::vector<std::pair<int, BoostTypes>> boosts = {{3, BoostMagicBubbles}, {4, BoostSniper},
                                                            {5, BoostFireball},     {6, BoostMulticolor},
                                                            {8, BoostDeathRow},     {15, BoostBomb}};
    for (const auto& [product, boost] : boosts) {
        store->ProvideContent(product, true, nullptr);
        // Product 4 gives three boosts and the others one. Each boost type occurs once in the
        // list, so no count carries over from an earlier turn.
        EXPECT_EQ(boostCount(boost), product == 4 ? 3 : 1) << product;
        EXPECT_EQ(store->ConvertBoostToProduct(boost), product);
    }
    for (int product : {0, 1, 2, 14, 18}) store->ProvideContent(product, true, nullptr);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30);
    EXPECT_EQ(store->ConvertBoostToProduct(BoostArmageddon), 0);

    // The life level is saved under a key that begins with the user's id, hence the user is set
    // before the grant.
    FBUserDefault::getInstance()->setUser("77");
    store->ProvideContent(ProductFullLife, true, nullptr);
    EXPECT_DOUBLE_EQ(engine::UserDefault::getInstance()->getDoubleForKey("77_life_level", 0.0), 100.0);
}

TEST_F(InAppPurchasesTest, AStarterPackAfterCoinsLeavesDidBuyAlone) {
    // With did_buy already set, the starter pack sets its own flag and does not ask Java to remove
    // the ads again.
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", true);
    store->ProvideContent(ProductStarterPack, true, nullptr);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false));
    EXPECT_TRUE(java->callsOf("plinkora/JubravaActivity", "removeAds").empty());
}

TEST_F(InAppPurchasesTest, PricesAndStarterPackValuesComeFromJava) {
    java->answer(kStore, "GetLocalePrice", JavaResult(std::string("1,99 €")));
    java->answer(kStore, "GetStPackPercentage", JavaResult(60));
    EXPECT_EQ(store->GetLocalePrice(ProductCoinPack3), "1,99 €");
    EXPECT_EQ(java->callsOf(kStore, "GetLocalePrice").at(0).args, std::vector<JavaArg>{ProductCoinPack3});
    EXPECT_EQ(store->GetStPackPercentage(), 60);
    // A Java method that does not exist yields 0 rather than an error.
    java->removeMethod(kStore, "GetStPackTiming");
    EXPECT_EQ(store->GetStPackTiming(), 0);
    EXPECT_EQ(store->GetProductAmount(4), 3);
    EXPECT_EQ(store->GetProductAmount(14), 0);
    EXPECT_EQ(store->GetProductType(11), 11);
}

}  // namespace
