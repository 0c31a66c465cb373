/*
 * Runs GooglePlayServices against a JVM and checks which calls arrive on the Java side and how an
 * answer comes back. takeCalls() gives the recorded calls as text in order, with a bar between
 * arguments. A quest answer from Java is only stored, so a frame has to be stepped before the
 * callback runs.
 */
#include <gtest/gtest.h>

#include "JvmTest.h"
#include "engine/Scheduler.h"
#include "services/GooglePlayServices.h"

namespace {

class GooglePlayServicesJvmTest : public JvmTest {};

// The list is compared as a whole, so order and arguments both count. The achievements reach Java
// as the numbers 85 and 20, and the event type as the 4 it was cast from.
TEST_F(GooglePlayServicesJvmTest, EveryCallReachesItsJavaMethod) {
    GooglePlayServices* services = GooglePlayServices::getInstance();
    services->connnect();
    services->publishAchievement(ACH_COMBOS_IN_ROW);
    services->publishIncreamentAchievement(ACH_FIREBALL_2, 3);
    services->submitLevelForLeaderboard(77);
    services->publishEvent(static_cast<EGoogleEventType>(4), 9);
    services->showAchievements();
    services->showLeaderBoard();
    services->showQuests();
    // Sets the count on the Java side first; the getter then fetches 12 through getPrizeCount,
    // which is why that call ends the list.
    TestJvm::callVoid("plinkora/GooglePlayServices", "setPrizeCount", "(I)V", 12);
    EXPECT_EQ(services->getCompetedQuestsPrize(), 12);
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"GooglePlayServices.connect", "GooglePlayServices.submitAchievement 85",
                                        "GooglePlayServices.submitAchieveProgress 20|3",
                                        "GooglePlayServices.submitLvl 77", "GooglePlayServices.submitEvent 4|9",
                                        "GooglePlayServices.showAchievements", "GooglePlayServices.showLeaderBoard",
                                        "GooglePlayServices.showQuests", "GooglePlayServices.getPrizeCount"}));
}

TEST_F(GooglePlayServicesJvmTest, QuestAnswerFromAJavaThreadIsDeliveredByTheFrameCheck) {
    GooglePlayServices* services = GooglePlayServices::getInstance();
    std::vector<bool> answers;
    services->checkNewQuests([&](bool success) { answers.push_back(success); });
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"GooglePlayServices.checkQuests"});
    runner.step(3);
    EXPECT_TRUE(answers.empty());

    // The export resolves by name from this program and runs on a Java thread: it only stores.
    TestJvm::callVoid("plinkora/GooglePlayServices", "answerQuests", "(Z)V", JNI_TRUE);
    EXPECT_TRUE(answers.empty());
    runner.step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(engine::Scheduler::getInstance().isScheduled(
        services, engine::toSelector(&GooglePlayServices::CheckQuestsChanged)));
    // More frames show that the stored answer was used up and is not delivered again.
    runner.step(3);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
