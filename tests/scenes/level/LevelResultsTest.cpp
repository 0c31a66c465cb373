// What a won level reports to the phone's game services, and the stars a score earns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "app/FBUserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/level/LevelResults.h"
#include "services/HostJavaBridge.h"

namespace {

class LevelResultsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelsFactory::resetInstance();
        java = HostJavaBridge::install();
    }
    void TearDown() override {
        JavaBridge::resetInstance();
        LevelsFactory::resetInstance();
        GameTest::TearDown();
    }
    // Levels 1..n finished.
    static void finished(int n) {
        for (int i = 0; i < n; ++i) {
            FBUserDefault::getInstance()->setLevelStars(i, 1);
            FBUserDefault::getInstance()->setLevelScore(i, 10);
        }
    }
    std::vector<int> sent(const char* method) const {
        std::vector<int> out;
        for (const JavaCall& call : java->callsOf("plinkora/JubravaActivity", method)) {
            out.push_back(std::get<int>(call.args.at(0)));
        }
        return out;
    }
    HostJavaBridge* java = nullptr;
};

// Once per launch, the greatest level and every achievement level it has passed; the first
// threshold not passed, one it equals included, ends the run.
TEST_F(LevelResultsTest, AchievementsAreResentForThresholdsThePlayerHasPassed) {
    struct Case {
        int finished;
        std::vector<int> achievements;
    };
    for (const Case& c : {Case{0, {}}, Case{4, {}}, Case{5, {}}, Case{6, {-5}}, Case{10, {-5}}, Case{11, {-5, -10}},
                          Case{21, {-5, -10, -20}}, Case{41, {-5, -10, -20, -40}}}) {
        SCOPED_TRACE(c.finished);
        TearDown();
        SetUp();
        finished(c.finished);
        LevelResults::ResendAchievements();
        LevelResults::ResendAchievements();
        EXPECT_EQ(sent("submitLevel"), std::vector<int>{std::max(c.finished, 1)});
        EXPECT_EQ(sent("submitScoreForAchieve"), c.achievements);
    }
}

// A win is reported when it is the greatest level or beyond; achievement levels unlock theirs.
TEST_F(LevelResultsTest, AWinReportsTheLevelAndItsAchievement) {
    finished(10);
    LevelResults::ReportWin(10);
    LevelResults::ReportWin(3);
    LevelResults::ReportWin(11);
    EXPECT_EQ(sent("submitLevel"), (std::vector<int>{10, 11}));
    EXPECT_EQ(sent("submitScoreForAchieve"), std::vector<int>{-10});
}

// Stars are counted up from the first threshold, also for thresholds out of order.
TEST_F(LevelResultsTest, StarsCountUpFromTheFirstThreshold) {
    struct Case {
        int score, star1, star2, star3, stars;
    };
    for (const Case& c : {Case{99, 100, 200, 300, 0}, Case{100, 100, 200, 300, 1}, Case{299, 100, 200, 300, 2},
                          Case{300, 100, 200, 300, 3},
                          // Level 81 as first designed: its third threshold below the others.
                          Case{1500, 2000, 8000, 1000, 0}, Case{2500, 2000, 8000, 1000, 1},
                          Case{8000, 2000, 8000, 1000, 3}}) {
        EXPECT_EQ(LevelResults::StarsFor(c.score, c.star1, c.star2, c.star3), c.stars)
            << c.score << " of " << c.star1 << "/" << c.star2 << "/" << c.star3;
    }
}

}  // namespace
