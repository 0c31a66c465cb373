// What the window's terminal says of each level played there: one result line for each end, from the
// scene's own outcome, score and stars.
#include <gtest/gtest.h>

#include <string>

#include "LevelResults.h"
#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "engine/Director.h"
#include "player/HeadlessPlayer.h"

namespace {

using LevelResultsTest = LevelSceneTest;

TEST_F(LevelResultsTest, EachEndOfAPlayIsToldOnceWithItsScoreAndStars) {
    open(1);
    ASSERT_TRUE(waitForInput());
    LevelResults results;
    runner.setFrameObserver([&] { results.afterFrame(engine::Director::getInstance()->getRunningScene()); });
    ::testing::internal::CaptureStdout();
    HeadlessPlayer player(*scene, *scene, mode(), runner, 7);
    player.play(60, 0, 0);
    for (float t = 0.f; t < 60.f && scene->GetOutcome() == ArcadeLevelLayer::EOutcome::None; t += 0.25f) {
        runner.advance(0.25f);
    }
    runner.advance(2.f);
    const std::string told = ::testing::internal::GetCapturedStdout();
    runner.setFrameObserver({});
    ASSERT_EQ(scene->GetOutcome(), ArcadeLevelLayer::EOutcome::Won);
    ASSERT_GE(scene->GetEarnedStars(), 1);
    EXPECT_EQ(told, "           level 1 result: won, score " + std::to_string(mode().GetScore()) + ", stars " +
                        std::to_string(scene->GetEarnedStars()) + "\n");
}

}  // namespace
