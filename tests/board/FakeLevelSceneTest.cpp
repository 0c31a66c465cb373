/*
 * Checks the screenless scene that board tests run on: the measures it writes into SharedMembers,
 * the reuse of spares in its falling pool and its scroll. The shared measures are read after
 * scene() has been called, because the scene writes them.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"

namespace {

using FakeLevelSceneTest = BoardTest;

TEST_F(FakeLevelSceneTest, GeometryOfTheWindow) {
    scene();
    const SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    ASSERT_GT(d, 0);
    // The margin is half of what 11.5 diameters leave of 720, which puts the edge centres 10.5
    // diameters apart.
    const double m = (720 - 11.5 * d) / 2;
    EXPECT_FLOAT_EQ(shared->m_boardLeftX, static_cast<float>(m + d / 2));
    EXPECT_FLOAT_EQ(shared->m_boardRightX, static_cast<float>(720 - m - d / 2));
    EXPECT_DOUBLE_EQ(shared->m_boardTopY, 1280 - 1.7f * d - d / 30);
    EXPECT_EQ(shared->m_columns, 11);
    EXPECT_EQ(shared->m_ballToBoardRows, 8);
}

TEST_F(FakeLevelSceneTest, FallingPoolReusesReleasedSpares) {
    std::vector<Ball*> spares;
    scene().AllocBallsToFall(2, spares);
    ASSERT_EQ(spares.size(), 2u);
    spares[0]->SetColor(3);
    spares[0]->SetBodyDynamic(true);
    const int uid = spares[0]->GetUID();
    scene().ReleaseBallToFall(spares[0]);
    EXPECT_EQ(spares[0]->GetBody()->GetType(), b2_staticBody);
    EXPECT_NE(spares[0]->GetUID(), uid);
    EXPECT_EQ(spares[0]->GetColor(), 0);
    std::vector<Ball*> again;
    scene().AllocBallsToFall(2, again);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], spares[0]);
    // spares[1] was never released, so the second request must be met by another bubble.
    EXPECT_NE(again[1], spares[1]);
}

TEST_F(FakeLevelSceneTest, MoveBoardScrollsToKeepTheRowInReach) {
    const double d = (scene(), SharedMembers::getInstance()->m_ballDiameter);
    int done = 0;
    scene().MoveBoard(8, [&] { ++done; });
    EXPECT_EQ(done, 1);  // already there
    scene().MoveBoard(10, [&] { ++done; });
    EXPECT_EQ(done, 1);
    runner.advance(1.f);
    EXPECT_EQ(done, 2);
    // Row 10 lies two rows past the 8 in reach, each 0.85 of a diameter high.
    EXPECT_NEAR(scene().GetBubblesNode()->getPositionY(), 2 * 0.85 * d, 1e-3);
}

}  // namespace
