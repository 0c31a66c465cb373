/*
 * Checks when interstitials are asked for and how their callbacks return to the game. A fake Java
 * side records calls and gives prepared answers, while the runner supplies the clock. gameOver()
 * plays one full round: it asks for an ad, notes what happened at once, and closes the ad if one
 * was requested. The ads object keeps the time of the last round, so the order of game-overs
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServicesTest.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "services/AdmobHelper.h"

namespace {

constexpr const char* kActivity = "plinkora/JubravaActivity";

class AdmobHelperTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        java->answer(kActivity, "HasInternetConnection", JavaResult(true));
        ads = AdmobHelper::getInstance();
    }
    // One game-over: whether its callback ran at once, and whether an interstitial was asked for.
    std::pair<bool, bool> gameOver() {
        // The calls made so far are counted first, because the log keeps those of earlier rounds
        // in the same test.
        const size_t shown = java->callsOf(kActivity, "showFullScreenAdPopup").size();
        bool ran = false;
        ads->showFullScreenAdPopup([&ran] { ran = true; });
        // This must be read before the ad is closed, since closing it runs the callback too.
        const bool atOnce = ran;
        const bool asked = java->callsOf(kActivity, "showFullScreenAdPopup").size() > shown;
        if (asked) closeInterstitial();
        EXPECT_TRUE(ran);
        return {atOnce, asked};
    }
    void closeInterstitial() {
        // The closing notice comes from a second thread, as a Java callback may. The join makes
        // sure it has been given before the next frame, in which the callback runs.
        std::thread javaThread([] { AdmobHelper::adFinished(); });
        javaThread.join();
        runner.step();
    }

    AdmobHelper* ads = nullptr;
};

TEST_F(AdmobHelperTest, InterstitialsAreSpacedByNinetySecondsExceptTheFirst) {
    EXPECT_EQ(gameOver(), std::make_pair(false, true));
    // At 89 s the wait is not over and the game goes on at once; one second more reaches 90 and an
    // ad is asked for again.
    runner.advance(89.f);
    EXPECT_EQ(gameOver(), std::make_pair(true, false));
    runner.advance(1.f);
    EXPECT_EQ(gameOver(), std::make_pair(false, true));
}

TEST_F(AdmobHelperTest, TheInterstitialCallbackRunsOnceAfterItClosesAndTheCheckStops) {
    int runs = 0;
    ads->showFullScreenAdPopup([&runs] { ++runs; });
    runner.step(3);
    EXPECT_EQ(runs, 0);
    closeInterstitial();
    EXPECT_EQ(runs, 1);
    // The check has to be unscheduled once it has done its work, or it would go on running in
    // later frames.
    EXPECT_FALSE(engine::Scheduler::getInstance().isScheduled(
        ads, engine::toSelector(&AdmobHelper::CheckAdStatusFinished)));
    runner.step(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdmobHelperTest, OfflineSkipsTheInterstitialWithoutRecordingIt) {
    EXPECT_EQ(gameOver(), std::make_pair(false, true));
    runner.advance(90.f);
    java->answer(kActivity, "HasInternetConnection", JavaResult(false));
    EXPECT_EQ(gameOver(), std::make_pair(true, false));
    java->answer(kActivity, "HasInternetConnection", JavaResult(true));
    // No time passes after the offline round. Had that round been recorded, the 90 s would have
    // started afresh and this ad would be held back.
    EXPECT_EQ(gameOver(), std::make_pair(false, true));
}

TEST_F(AdmobHelperTest, AfterAPurchaseNoAdvertisingShowsButTheTimeIsStillRecorded) {
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", true);
    java->answer(kActivity, "getBannerHeight", JavaResult(90));
    ads->showAds();
    EXPECT_TRUE(java->callsOf(kActivity, "showAdPopup").empty());
    EXPECT_EQ(ads->getBannerHeight(), 0);
    // This is the first round, which would otherwise show an ad. It is recorded all the same, so
    // 30 s later the wait still applies although the purchase flag is off.
    EXPECT_EQ(gameOver(), std::make_pair(true, false));
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", false);
    runner.advance(30.f);
    EXPECT_EQ(gameOver(), std::make_pair(true, false));
    EXPECT_EQ(ads->getBannerHeight(), 90);
}

TEST_F(AdmobHelperTest, ActionsReachTheActivity) {
    ads->showAds();
    ads->removeAds();
    ads->hideAd();
    ads->loadFullScreenAdPopup();
    ads->rateUsClicked();
    ads->moreGamesClicked();
    std::vector<std::string> methods;
    for (const JavaCall& call : java->calls()) {
        // Connection queries are left out of the order being compared, but their class is still
        // checked below.
        if (call.method != "HasInternetConnection") methods.push_back(call.method);
        EXPECT_EQ(call.className, kActivity);
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"showAdPopup", "removeAds", "hideAdPopup", "loadFullScreenAdPopup",
                                                 "rateUsClicked", "moreGamesClicked"}));
    java->removeMethod(kActivity, "getBannerHeight");
    // With the Java method gone, the height falls back to 0.
    EXPECT_EQ(ads->getBannerHeight(), 0);
}

}  // namespace
