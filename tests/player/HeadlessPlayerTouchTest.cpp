// The headless player's finger in the real level scene: it plays the same game as its aims handed to
// the rules engine, and the scene's touch gate refuses none of its touches.
#include <gtest/gtest.h>

#include "scenes/level/LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "player/HeadlessPlayer.h"
#include "ui/TouchRefusals.h"

namespace {

struct SGame {
    bool won = false;
    int turns = 0;
    int score = 0;
};

class HeadlessPlayerTouchTest : public LevelSceneTest {
protected:
    SGame playLevel(int level, HeadlessPlayer::Input input, HeadlessPlayer::Policy policy) {
        open(level, 11);
        EXPECT_TRUE(runner.runUntil([&] { return !scene->IsStartLocked() && !scene->IsBoardMoving() && mode().AcceptsShot(); }, 30.f));
        HeadlessPlayer player(*scene, *scene, mode(), runner, 5, policy, input);
        SGame game;
        game.won = player.play(4 * scene->GetLevel()->m_shots + 60, 0, 0);
        game.turns = player.turns();
        game.score = mode().GetScore();
        return game;
    }
    static int refused() {
        int sum = 0;
        for (const auto& [screen, reasons] : TouchRefusals::All()) {
            for (const auto& [reason, count] : reasons) sum += count;
        }
        return sum;
    }
};

TEST_F(HeadlessPlayerTouchTest, TheFingerPlaysTheGameTheRulesEngineIsHanded) {
    struct Case {
        const char* name;
        int level;
        HeadlessPlayer::Policy policy;
    };
    // The strong policy swaps by the scene's swap button when the next bubble does better.
    for (const Case& c : {Case{"the first level, simple aims", 1, HeadlessPlayer::Policy::Simple},
                          Case{"a level of many shots, simple aims", 7, HeadlessPlayer::Policy::Simple},
                          Case{"swaps by the button, strong aims", 3, HeadlessPlayer::Policy::Strong}}) {
        SCOPED_TRACE(c.name);
        const SGame direct = playLevel(c.level, HeadlessPlayer::Input::Rules, c.policy);
        TearDown();
        SetUp();
        const int before = refused();
        const SGame touched = playLevel(c.level, HeadlessPlayer::Input::Touches, c.policy);
        EXPECT_EQ(refused(), before);
        EXPECT_EQ(touched.won, direct.won);
        EXPECT_EQ(touched.turns, direct.turns);
        EXPECT_EQ(touched.score, direct.score);
        EXPECT_GT(touched.turns, 0);
        TearDown();
        SetUp();
    }
}

}  // namespace
