// The board tests' double and the real level scene answer the rules engine alike where it relies
// on them: cell positions, the falling pool, board scrolls and their input lock, the cannon decoration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "board/FakeLevelScene.h"
#include "LevelSceneTest.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace {

class SceneAndDoubleAgreeTest : public LevelSceneTest {
protected:
    // Runs `check` on the real scene (level 1, entered) and on the double with a rules engine of its own.
    void onBoth(const std::function<void(BaseBubblesModeProtocol&, BaseBubblesMode&, const std::string&)>& check) {
        open(1);
        runner.advance(4.f);
        check(*scene, mode(), "scene");
        auto fake = std::make_unique<FakeLevelScene>();
        engine::Director::getInstance()->getRunningScene()->addChild(fake->GetRoot());
        const auto rules = engine::RefPtr<BaseBubblesMode>::adopt(new BaseBubblesMode(fake.get(), nullptr));
        fake->SetMode(rules.get());
        check(*fake, *rules, "double");
        fake->SetMode(nullptr);
        fake->GetRoot()->removeFromParentAndCleanup(true);
    }
};

TEST_F(SceneAndDoubleAgreeTest, CellsPoolScrollAndDecoration) {
    onBoth([this](BaseBubblesModeProtocol& board, BaseBubblesMode& rules, const std::string& who) {
        SCOPED_TRACE(who);
        const double D = SharedMembers::getInstance()->m_ballDiameter;
        Ball* made = board.createBallAt(31, 3);
        EXPECT_EQ(board.GetBubbleAtIndex(31, 3, false), made);
        EXPECT_EQ(made->GetColor(), 0);
        // An odd row sits half a ball to the right.
        EXPECT_NEAR(made->GetSprite()->getPositionX(), SharedMembers::getInstance()->m_boardLeftX + 3.5 * D, 1e-3);
        std::vector<Ball*> spares;
        board.AllocBallsToFall(3, spares);
        EXPECT_EQ(spares.size(), 3u);
        board.ReleaseBallToFall(spares[0]);
        std::vector<Ball*> again;
        board.AllocBallsToFall(1, again);
        EXPECT_EQ(again.size(), 1u);
        EXPECT_EQ(board.GetCottonPosition(), engine::Vec2(-1.f, -1.f));
        // A scroll to where the board stands runs `done` at once, and leaves the lock to it.
        const float y = board.GetBubblesNode()->getPositionY();
        const int row = y > 0.f ? static_cast<int>(std::lround(y / (0.85f * D))) + 8 : 8;
        rules.SetIfTouched(false);
        int done = 0;
        board.MoveBoard(row, [&done] { ++done; });
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(rules.GetIfTouched());
        rules.SetIfTouched(false);
        // A real scroll locks until it has arrived.
        board.MoveBoard(row + 3, [&done] { ++done; });
        EXPECT_TRUE(rules.GetIfTouched());
        runner.advance(2.f);
        EXPECT_EQ(done, 2);
        EXPECT_FALSE(rules.GetIfTouched());
    });
}

}  // namespace
