// Level 1 from the catalogue played to its end in the real playing scene through touches only:
// drag to aim, release to fire, with the real rules engine, Box2D and the effects on the virtual clock.
#include <gtest/gtest.h>

#include "player/HeadlessPlayer.h"
#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"
#include "app/FBUserDefault.h"

namespace {

using LevelOneScenarioTest = LevelSceneTest;

TEST_F(LevelOneScenarioTest, PlayedToAWinThroughTouches) {
    open(1);
    ASSERT_TRUE(waitForInput());
    // No grants: a loss is let go at once.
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

// A loss opens the out-of-shots offer; letting the level go closes it and ends the play, and a grant
// after that changes nothing.
TEST_F(LevelOneScenarioTest, ALossOffersMoreShotsAndAGrantAfterItIsLetGoIsRefused) {
    open(1);
    ASSERT_TRUE(waitForInput());
    mode().SetCurrentMoves(1);
    HeadlessPlayer player(*scene, *scene, mode(), runner, 7);
    EXPECT_FALSE(player.play(20, 0, 0));
    EXPECT_EQ(scene->GetOutcome(), ArcadeLevelLayer::EOutcome::Lost);
    ASSERT_EQ(scene->GameEnds().size(), 1u);
    EXPECT_EQ(scene->GameEnds().front(), std::make_pair(false, EOnGameEndOutOfShots));
    runner.advance(1.f);
    EXPECT_TRUE(mode().IsGameOver());
    EXPECT_EQ(scene->GetOutOfShotsPopup(), nullptr);
    scene->AddMovesOrTime(5);
    EXPECT_TRUE(mode().IsGameOver());
    EXPECT_EQ(mode().GetCurrentMoves(), 0);
    EXPECT_FALSE(mode().AcceptsShot());
}

// Going back to the map keeps a win's score only when it beats the stored one; the stars kept are
// never fewer than the win earns (the result popup shows them) nor than stored.
TEST_F(LevelOneScenarioTest, TheWayBackToTheMapKeepsABetterWinOnly) {
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        bool won;
        int storedScore;  // kNone: nothing stored
        bool replaced;
        int stars;  // kept after the win (level 1 is won with 3)
    };
    const Case cases[] = {
        {"first win", true, kNone, true, 3},
        {"better than the stored win", true, 1, true, 3},
        {"weaker than the stored win", true, 1000000000, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FBUserDefault* user = FBUserDefault::getInstance();
        if (c.storedScore != kNone) {
            user->setLevelScore(0, c.storedScore);
            user->setLevelStars(0, 1);
        }
        const int storedScore = user->getLevelScore(0);
        open(1);
        ASSERT_TRUE(waitForInput());
        HeadlessPlayer player(*scene, *scene, mode(), runner, 7);
        ASSERT_TRUE(player.play(60, 0, 0));
        for (float t = 0.f; t < 60.f && scene->GetOutcome() == ArcadeLevelLayer::EOutcome::None; t += 0.25f) {
            runner.advance(0.25f);
        }
        ASSERT_EQ(scene->GetEarnedStars(), 3);
        scene->GoToLevelsMap(c.won, c.won ? EOnGameEndWon : EOnGameEndOutOfShots);
        EXPECT_EQ(user->getLevelScore(0), c.replaced ? mode().GetScore() : storedScore);
        EXPECT_EQ(user->getLevelStars(0), c.stars);
    }
}

TEST_F(LevelOneScenarioTest, LevelThreeShowsItsScriptedColours) {
    open(3);
    const auto* record = static_cast<RandomLevelInitializer*>(scene->GetLevel());
    const int scripted = record->m_colorRemap.at(1) + 1;
    EXPECT_EQ(scene->GetMyBall()->GetColor(), scripted);
    EXPECT_EQ(scene->GetNextBall()->GetColor(), scripted);
}

}  // namespace
