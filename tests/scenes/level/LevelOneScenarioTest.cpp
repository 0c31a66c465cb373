// Level 1 from the catalogue played to its end in the real playing scene through touches only:
// drag to aim, release to fire, with the real rules engine, Box2D and the effects on the virtual clock.
#include <gtest/gtest.h>

#include "board/HeadlessPlayer.h"
#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"

namespace {

using LevelOneScenarioTest = LevelSceneTest;

TEST_F(LevelOneScenarioTest, PlayedToAWinThroughTouches) {
    open(1);
    ASSERT_TRUE(waitForInput());
    // The scene has no offer of more shots yet: a loss is answered by the level-lost path.
    HeadlessPlayer player(*scene, *scene, mode(), runner, 7);
    const bool won = player.play(60, 0, 0);
    // The win sequence (banner, bonus shots) plays out.
    for (float t = 0.f; t < 60.f && scene->GetOutcome() == ArcadeLevelLayer::EOutcome::None; t += 0.25f) {
        runner.advance(0.25f);
    }
    EXPECT_TRUE(won) << player.turns() << " shots";
    EXPECT_EQ(scene->GetOutcome(), ArcadeLevelLayer::EOutcome::Won) << player.turns() << " shots";
    EXPECT_GE(scene->GetEarnedStars(), 1);
    EXPECT_GT(player.turns(), 0);
    // The scene heard of exactly one end, the win.
    ASSERT_EQ(scene->GameEnds().size(), 1u);
    EXPECT_TRUE(scene->GameEnds().front().first);
}

TEST_F(LevelOneScenarioTest, LevelThreeShowsItsScriptedColours) {
    open(3);
    const auto* record = static_cast<RandomLevelInitializer*>(scene->GetLevel());
    const int scripted = record->m_colorRemap.at(1) + 1;
    EXPECT_EQ(scene->GetMyBall()->GetColor(), scripted);
    EXPECT_EQ(scene->GetNextBall()->GetColor(), scripted);
}

}  // namespace
