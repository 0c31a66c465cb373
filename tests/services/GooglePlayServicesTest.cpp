/*
 * Checks sign-in, quest answers and the prize count of GooglePlayServices with a scripted Java
 * side. A quest check asks Java and schedules CheckQuestsChanged; questsLoaded() stores the answer
 * from another thread, and the next frame ends the schedule and delivers it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServicesTest.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "services/GooglePlayServices.h"

namespace {

class GooglePlayServicesTest : public ServicesTest {
protected:
    bool checking() const {
        return engine::Scheduler::getInstance().isScheduled(
            GooglePlayServices::getInstance(), engine::toSelector(&GooglePlayServices::CheckQuestsChanged));
    }
};

TEST_F(GooglePlayServicesTest, SignInStartsOnlyOncePerInstallation) {
    GooglePlayServices::getInstance()->connnect();
    GooglePlayServices::getInstance()->connnect();
    // A new launch: the flag was stored.
    engine::UserDefault::resetInstance();
    // Both instances are dropped, so the third call can learn of the first only from the stored
    // flag.
    GooglePlayServices::resetInstance();
    GooglePlayServices::getInstance()->connnect();
    EXPECT_EQ(java->callsOf("plinkora/GooglePlayServices", "connect").size(), 1u);
    // The default is true, so false has to be a stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("IsFirstGoogleConnect", true));
}

// The answer is false on purpose: it must still count as an answer and not as nothing received
// yet.
TEST_F(GooglePlayServicesTest, QuestAnswerIsDeliveredOnceByTheFrameCheckWhichThenStops) {
    std::vector<bool> answers;
    GooglePlayServices::getInstance()->checkNewQuests([&](bool success) {
        EXPECT_FALSE(checking());  // unscheduled before it delivers
        answers.push_back(success);
    });
    EXPECT_EQ(java->callsOf("plinkora/GooglePlayServices", "checkQuests").size(), 1u);
    EXPECT_TRUE(checking());
    runner.step(5);
    EXPECT_TRUE(answers.empty());
    std::thread javaThread([] { GooglePlayServices::questsLoaded(false); });
    // Joined first, so the answer is stored before the callback is seen not to have run.
    javaThread.join();
    EXPECT_TRUE(answers.empty());
    runner.step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(checking());
}

TEST_F(GooglePlayServicesTest, PrizeCountComesFromJavaAndIsZeroWithoutIt) {
    java->answer("plinkora/GooglePlayServices", "getPrizeCount", JavaResult(7));
    EXPECT_EQ(GooglePlayServices::getInstance()->getCompetedQuestsPrize(), 7);
    // With the Java method gone the getter gives 0, not the 7 it read before.
    java->removeMethod("plinkora/GooglePlayServices", "getPrizeCount");
    EXPECT_EQ(GooglePlayServices::getInstance()->getCompetedQuestsPrize(), 0);
}

}  // namespace
