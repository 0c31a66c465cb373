#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JvmTest.h"
#include "services/AdmobHelper.h"
#include "services/InAppPurchases.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"

namespace {

class StoreAndAdsJvmTest : public JvmTest {
protected:
    // Goes online before the test body: the expected lists show a HasInternetConnection query
    // ahead of the price, buy, restore, full-screen ad and canShow calls.
    void SetUp() override {
        JvmTest::SetUp();
        TestJvm::callVoid("plinkora/JubravaActivity", "setOnline", "(Z)V", JNI_TRUE);
    }
};

struct Buyer : ITransactionObserver {
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override {
        seen.emplace_back(product, status);
    }
    std::vector<std::pair<int, int>> seen;
};

struct Watcher : IVideoAdsObserver {
    void VideoAdCompleted(const char* zone, bool skipped) override { seen.emplace_back(zone, skipped); }
    std::vector<std::pair<std::string, bool>> seen;
};

TEST_F(StoreAndAdsJvmTest, StoreCallsReachJavaAndABillingResultFromAJavaThreadIsGranted) {
    InAppPurchases* store = InAppPurchases::getInstance();
    Buyer buyer;
    store->AddObserver(&buyer);
    EXPECT_EQ(store->GetLocalePrice(11), "0,99 €");
    EXPECT_EQ(store->GetStPackPercentage(), 70);
    EXPECT_EQ(store->GetStPackTiming(), 3600);
    EXPECT_TRUE(store->Buy(17));
    store->RestorePurchases();
    TestJvm::callVoid("plinkora/InAppPurchases", "finish", "(II)V", 17, 3);
    // The result waits for the next frame, so the observer must not have been called yet.
    EXPECT_TRUE(buyer.seen.empty());
    runner.step();
    EXPECT_EQ(buyer.seen, (std::vector<std::pair<int, int>>{{17, 3}}));
    // The wallet starts at 30 and the purchase of product 17 adds 250, giving 280.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30 + 250);
    // The observer lives on this stack frame, so the store has to forget it before the test
    // returns.
    store->RemoveObserver(&buyer);
    const std::vector<std::string> calls = takeCalls();
    // removeAds and GetStPackCoinsAmount come last because they belong to handling the billing
    // result, not to the requests above.
    const std::vector<std::string> expected = {
        "JubravaActivity.HasInternetConnection", "InAppPurchases.GetLocalePrice 11",
        "InAppPurchases.GetStPackPercentage",    "InAppPurchases.GetStPackTiming",
        "JubravaActivity.HasInternetConnection", "InAppPurchases.Buy 17",
        "JubravaActivity.HasInternetConnection", "InAppPurchases.RestorePurchases",
        "JubravaActivity.removeAds",             "InAppPurchases.GetStPackCoinsAmount"};
    EXPECT_EQ(calls, expected);
}

TEST_F(StoreAndAdsJvmTest, AdsAndVideosReachJavaAndTheirEndsComeBackThroughTheFrameChecks) {
    AdmobHelper* ads = AdmobHelper::getInstance();
    EXPECT_EQ(ads->getBannerHeight(), 50);
    int closed = 0;
    ads->showFullScreenAdPopup([&closed] { ++closed; });
    TestJvm::callVoid("plinkora/JubravaActivity", "closeAd", "()V");
    EXPECT_EQ(closed, 0);
    runner.step();
    EXPECT_EQ(closed, 1);

    VideoAds* video = VideoAds::getInstance();
    Watcher watcher;
    video->AddObserver(&watcher);
    EXPECT_TRUE(video->canShow());
    video->Show("rewardedVideoZone");
    TestJvm::callVoid("plinkora/VideoAds", "finish", "(Z)V", JNI_FALSE);
    runner.step();
    // finish passes only the skipped flag, so the zone arrives empty even though Show was given a
    // name.
    EXPECT_EQ(watcher.seen, (std::vector<std::pair<std::string, bool>>{{"", false}}));
    video->RemoveObserver(&watcher);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "JubravaActivity.getBannerHeight", "JubravaActivity.HasInternetConnection",
                               "JubravaActivity.showFullScreenAdPopup", "JubravaActivity.HasInternetConnection",
                               "VideoAds.canShow", "VideoAds.Show rewardedVideoZone"}));
}

}  // namespace
