/*
 * Checks how VideoAds reports the end of a video and when it allows one to be shown, with Java's
 * answers scripted by the test. The end is signalled from another thread, and the observers hear
 * of it in later runner steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ServicesTest.h"
#include "engine/Scheduler.h"
#include "services/VideoAds.h"

namespace {

constexpr const char* kVideo = "plinkora/VideoAds";

struct Watcher : IVideoAdsObserver {
    void VideoAdCompleted(const char* zone, bool skipped) override {
        seen.emplace_back(zone, skipped);
        // Leaving from inside the callback proves that the observer list may change while it is
        // being notified: the second observer must still be told.
        VideoAds::getInstance()->RemoveObserver(this);
    }
    std::vector<std::pair<std::string, bool>> seen;
};

class VideoAdsTest : public ServicesTest {};

TEST_F(VideoAdsTest, AFinishedVideoReachesEveryObserverOnceWithTheEmptyZone) {
    VideoAds* video = VideoAds::getInstance();
    Watcher first, second;
    video->AddObserver(&first);
    // A repeated add must not lead to a second notification.
    video->AddObserver(&first);
    video->AddObserver(&second);
    video->Show("rewardedVideoZone");
    EXPECT_EQ(java->callsOf(kVideo, "Show").at(0).args, std::vector<JavaArg>{std::string("rewardedVideoZone")});
    runner.step(2);
    EXPECT_TRUE(first.seen.empty());
    std::thread javaThread([] { VideoAds::videoFinished(true); });
    javaThread.join();
    runner.step(2);
    const std::vector<std::pair<std::string, bool>> expected = {{"", true}};
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
    // Once the result is delivered, the per-frame check must have stopped.
    EXPECT_FALSE(engine::Scheduler::getInstance().isScheduled(
        video, engine::toSelector(&VideoAds::CheckAdStatusChanged)));
}

TEST_F(VideoAdsTest, AVideoCanOnlyShowOnlineWhenJavaSaysSo) {
    VideoAds* video = VideoAds::getInstance();
    java->answer(kVideo, "canShow", JavaResult(true));
    // Offline wins over Java's yes, and Java is not even asked.
    EXPECT_FALSE(video->canShow());
    EXPECT_TRUE(java->callsOf(kVideo, "canShow").empty());
    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
    EXPECT_TRUE(video->canShow());
    // A missing Java method counts as a no.
    java->removeMethod(kVideo, "canShow");
    EXPECT_FALSE(video->canShow());
    video->Hide();
    EXPECT_EQ(java->callsOf(kVideo, "Hide").size(), 1u);
}

}  // namespace
