/*
 * Pins down the coin balance, the price table and buying with coins. The tests talk to the one
 * Wallet while a Recorder notes the balance its delegates are told. Setting a user in
 * FBUserDefault switches the rules: without one, coins go straight to the stored balance and no
 * connection is needed; with one, found coins are kept apart as offline coins and an offline
 * purchase is refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ServicesTest.h"
#include "app/FBUserDefault.h"
#include "board/Boost.h"
#include "engine/UserDefault.h"
#include "codes/EPurchaseProduct.h"
#include "services/Wallet.h"

namespace {

struct Recorder : ICoinsCountChanged {
    void OnCoinsCountChanged(Wallet*, const int& count) override { counts.push_back(count); }
    std::vector<int> counts;
};

class WalletTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        wallet = Wallet::getInstance();
        wallet->AddDelegate(&recorder);
    }
    std::vector<ECoinsPurchaseStatus> buy(int product) {
        // Collects every status the callback gets, so a purchase that reports twice or not at all
        // fails the comparison. The list is read right after the call, so the tests count on the
        // callback running inside BuyProduct.
        std::vector<ECoinsPurchaseStatus> results;
        wallet->BuyProduct(product, [&](ECoinsPurchaseStatus s) { results.push_back(s); }, "Test");
        return results;
    }

    Wallet* wallet = nullptr;
    Recorder recorder;
};

TEST_F(WalletTest, StartsAtThirtyAndSettingThirtyStoresNothing) {
    EXPECT_EQ(wallet->GetCoinsCount(), 30);
    wallet->SetCoinsCount(30);
    EXPECT_TRUE(recorder.counts.empty());
    // 30 is what an absent key reads as, so setting 30 is no change: the delegate is not told and
    // the key stays absent.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("coins"));
    wallet->SetCoinsCount(31);
    EXPECT_EQ(recorder.counts, std::vector<int>{31});
}

TEST_F(WalletTest, PricesAndNamesFollowTheTableAndUnknownIdsAreFree) {
    const std::vector<std::pair<int, int>> prices = {{0, 8}, {1, 8}, {2, 0}, {3, 14}, {4, 16}, {5, 12}, {6, 12},
                                                     {7, 9}, {8, 20}, {9, 0}, {13, 0}, {14, 15}, {15, 10}, {16, 0},
                                                     {-1, 0}, {99, 0}};
    for (const auto& [product, price] : prices) EXPECT_EQ(wallet->GetProductPrice(product), price) << product;
    EXPECT_STREQ(wallet->GetProductName(14), "OUT_OF");
    EXPECT_STREQ(wallet->GetProductName(15), "COTTON");
    // Id 8 has a price of 20 but an empty name, so an empty name does not mean an unknown product.
    EXPECT_STREQ(wallet->GetProductName(8), "");
    EXPECT_STREQ(wallet->GetProductName(16), "");
    EXPECT_EQ(wallet->GetPacksQuantity(), (std::vector<int>{9, 30, 95, 200, 630}));
}

TEST_F(WalletTest, WithoutAUserABalanceEqualToThePriceBuysAndOneLessDoesNot) {
    // The bomb costs 10: 10 coins leave 0, while 9 are refused and stay.
    wallet->SetCoinsCount(10);
    EXPECT_EQ(buy(ProductBomb), std::vector<ECoinsPurchaseStatus>{CoinsPurchaseBought});
    EXPECT_EQ(wallet->GetCoinsCount(), 0);
    Boost bombs(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
    EXPECT_TRUE(bombs.Load());
    EXPECT_EQ(bombs.GetCount(), 1);
    wallet->SetCoinsCount(9);
    EXPECT_EQ(buy(ProductBomb), std::vector<ECoinsPurchaseStatus>{CoinsPurchaseNotEnoughCoins});
    EXPECT_EQ(wallet->GetCoinsCount(), 9);
    // Offline makes no difference without a user.
    EXPECT_TRUE(java->callsOf("plinkora/JubravaActivity", "HasInternetConnection").empty());
}

TEST_F(WalletTest, ProductsWithoutACoinPriceAreNotSoldForCoins) {
    // A price of 0 means not for sale here, not free: 30 coins would cover it, yet the answer is
    // not enough coins.
    EXPECT_EQ(buy(ProductCoinPack5), std::vector<ECoinsPurchaseStatus>{CoinsPurchaseNotEnoughCoins});
    EXPECT_EQ(buy(ProductStarterPack), std::vector<ECoinsPurchaseStatus>{CoinsPurchaseNotEnoughCoins});
    EXPECT_EQ(wallet->GetCoinsCount(), 30);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("did_buy", false));
}

TEST_F(WalletTest, WithoutAUserFoundCoinsGoStraightToTheBalance) {
    wallet->FoundCoins(5, "Map");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("coins", 0), 35);
    EXPECT_EQ(recorder.counts, std::vector<int>{35});
}

TEST_F(WalletTest, WithAUserFoundCoinsWaitAsOfflineCoinsAndDelegatesHearTheWholeBalance) {
    FBUserDefault::getInstance()->setUser("1001");
    const int before = wallet->GetCoinsCount();
    recorder.counts.clear();
    wallet->FoundCoins(7, "Map");  // no token: nothing goes to the server
    EXPECT_EQ(FBUserDefault::getInstance()->getIntegerForKey("offline_coins", 0), 7);
    EXPECT_EQ(recorder.counts, std::vector<int>{before + 7});
    wallet->SetCoinsCount(50);
    // The 50 just set plus the 7 still waiting make 57.
    EXPECT_EQ(recorder.counts.back(), 57);
}

TEST_F(WalletTest, WithAUserOfflinePurchasesFailWithoutSpending) {
    FBUserDefault::getInstance()->setUser("1001");
    EXPECT_EQ(buy(ProductBomb), std::vector<ECoinsPurchaseStatus>{CoinsPurchaseNoConnection});
    EXPECT_EQ(wallet->GetCoinsCount(), 30);
}

TEST_F(WalletTest, AFullBalanceWithOfflineCoinsStaysAtWhatTheWalletHolds) {
    FBUserDefault::getInstance()->setUser("1001");
    wallet->SetCoinsCount(Wallet::kMaxCoins);
    FBUserDefault::getInstance()->setIntegerForKey("offline_coins", 5);
    // Adding the 5 offline coins would overflow, so the sum stops at 2147483647, the largest
    // 32-bit int.
    EXPECT_EQ(wallet->GetCoinsCount(), 2147483647);
}

TEST_F(WalletTest, DelegatesAreKeptOnceAndRemovedOnce) {
    // SetUp already added the recorder, so this second add must not bring a second notice.
    wallet->AddDelegate(&recorder);
    wallet->SetCoinsCount(40);
    EXPECT_EQ(recorder.counts.size(), 1u);
    EXPECT_TRUE(wallet->RemoveDelegate(&recorder));
    EXPECT_FALSE(wallet->RemoveDelegate(&recorder));
}

}  // namespace
