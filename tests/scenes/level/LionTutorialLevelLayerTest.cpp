// The playing scene: scripted first colours, level 44's slime, restarts.
#include <gtest/gtest.h>

#include "LevelSceneTest.h"
#include "board/BubbleFrames.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

class LionTutorialLevelLayerTest : public LevelSceneTest {
protected:
    // The colour this play's shuffle made of layout colour `code`.
    int shuffled(int code) const {
        return static_cast<RandomLevelInitializer*>(scene->GetLevel())->m_colorRemap.at(code - 1) + 1;
    }
};

TEST_F(LionTutorialLevelLayerTest, ScriptedFirstColours) {
    struct Case {
        int level;
        int layoutColor;
    };
    for (const Case& c : {Case{3, 2}, Case{13, 3}, Case{44, 4}}) {
        SCOPED_TRACE(c.level);
        open(c.level);
        EXPECT_EQ(scene->GetMyBall()->GetColor(), shuffled(c.layoutColor));
        EXPECT_EQ(scene->GetNextBall()->GetColor(), shuffled(c.layoutColor));
        EXPECT_TRUE(scene->GetScriptedColors().empty());
        if (c.level == 44) {
            EXPECT_TRUE(scene->GetBubbleAtIndex(19, 5, false)->GetIsSlime());
        }
        engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
        scene = nullptr;
        runner.step();
        engine::Director::resetInstance();
        BubbleFrames::install();
    }
}

TEST_F(LionTutorialLevelLayerTest, UnscriptedLevelDrawsFromTheBoard) {
    open(4);
    EXPECT_TRUE(scene->GetScriptedColors().empty());
    for (Ball* ball : {scene->GetMyBall(), scene->GetNextBall()}) {
        EXPECT_GT(scene->GetTotalBubbles(ball->GetColor()), 0);
    }
}

TEST_F(LionTutorialLevelLayerTest, RestartWithABoostArmedKeepsTheScriptsForTheNewBoard) {
    open(44);
    ASSERT_TRUE(waitForInput());
    ASSERT_TRUE(mode().setBomb(true));
    runner.step(5);
    // Cannon bubbles of a colour the old board lacks: bringing the regular cannon back would draw
    // new colours for them, from the new play's scripts.
    int absent = 0;
    for (int code = 1; code <= 6 && !absent; ++code) {
        if (scene->GetTotalBubbles(code) == 0) absent = code;
    }
    ASSERT_NE(absent, 0);
    scene->GetMyBall()->SetColor(absent);
    scene->GetNextBall()->SetColor(absent);
    scene->newGameButtonClicked(nullptr);
    EXPECT_TRUE(scene->GetScriptedColors().empty());
    EXPECT_EQ(scene->GetMyBall()->GetColor(), shuffled(4));
    EXPECT_EQ(scene->GetNextBall()->GetColor(), shuffled(4));
    EXPECT_EQ(scene->GetCannonImage(), "cannon_reg.png");
    EXPECT_TRUE(scene->GetBubbleAtIndex(19, 5, false)->GetIsSlime());
    // The old play's switch and flights never reach the new engine or the released bubbles.
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
}

// Restarts at moments of a shot's flight, landing, pops, falls and delayed end check: nothing of the
// old play may reach the deleted engine, managers or bubbles (ASan shows it).
TEST_F(LionTutorialLevelLayerTest, RestartAtAnyMomentOfAShotStopsTheOldPlay) {
    open(13);
    for (int frames : {4, 25, 45, 70, 100}) {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(waitForInput());
        for (int shot = 0; shot < 2; ++shot) {
            runner.touchDown(aimPoint(3.f + 4 * shot));
            runner.step();
            runner.touchUp(aimPoint(3.f + 4 * shot));
            runner.step(shot == 0 ? 90 : frames);
        }
        scene->newGameButtonClicked(nullptr);
        EXPECT_EQ(scene->GetMyBall()->GetColor(), shuffled(3));
        ASSERT_TRUE(waitForInput());
        EXPECT_EQ(mode().GetCurrentMoves(), scene->GetLevel()->m_shots);
        EXPECT_EQ(scene->GetMyBall()->GetSprite()->getPosition(), scene->GetMyBallHome());
    }
}

// The landing's next-frame step waits on the cannon node, which a restart keeps: a restart in
// that frame must not let it reach the old engine (ASan shows it).
TEST_F(LionTutorialLevelLayerTest, RestartWhileTheLandingWaitsOnTheCannon) {
    open(13);
    ASSERT_TRUE(waitForInput());
    runner.touchDown(aimPoint(2.f));
    runner.step();
    runner.touchUp(aimPoint(2.f));
    runner.step();
    ASSERT_TRUE(mode().GetIfTouched());
    // Past the recoil, the cannon runs only what the rules engine waits on.
    runner.step(15);
    int waited = 0;
    while (scene->GetCannon()->getNumberOfRunningActions() == 0 && waited < 600) {
        runner.step();
        ++waited;
    }
    ASSERT_GT(scene->GetCannon()->getNumberOfRunningActions(), 0u);
    scene->newGameButtonClicked(nullptr);
    runner.advance(2.f);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(mode().GetCurrentMoves(), scene->GetLevel()->m_shots);
}

}  // namespace
