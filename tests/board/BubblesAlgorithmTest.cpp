#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BoardTest.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BubblesAlgorithm.h"

namespace {

class BubblesAlgorithmTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        scene();
        shared = SharedMembers::getInstance();
        d = shared->m_ballDiameter;
    }

    // A whole trace as the firing step takes it: start, bounce points, stop, landing centre.
    std::vector<engine::Vec2> trace(double rotation) {
        const engine::Vec2 start =
            scene().GetBubblesNode()->convertToNodeSpace(scene().GetMyBall()->GetSprite()->getPosition());
        const BubblesAlgorithm::Path shot = algorithm.TraceShot(&scene(), rotation, start);
        EXPECT_EQ(std::make_pair(shot.row, shot.col), landing());
        std::vector<engine::Vec2> path{start};
        path.insert(path.end(), shot.points.begin(), shot.points.end());
        return path;
    }

    // The cell a point lies in, by the board's rows and columns.
    std::pair<int, int> cellOf(const engine::Vec2& p) const {
        const BoardGeometry::Cell cell = BoardGeometry::ShotCell(p.x, p.y);
        return {std::max(cell.row, 0), std::min(std::max(cell.col, 0), shared->m_columns - 1)};
    }
    std::pair<int, int> landing() const {
        return {static_cast<int>(shared->m_landingCell.x), static_cast<int>(shared->m_landingCell.y)};
    }

    SharedMembers* shared = nullptr;
    double d = 0;
    BubblesAlgorithm algorithm;
};

struct StepCase {
    double angle;
    double x;
    double y;
};

TEST_F(BubblesAlgorithmTest, StepsMoveSixPointsAlongTheMajorAxis) {
    const double t30 = std::tan(30 * M_PI / 180);
    const double t45 = std::tan(45 * M_PI / 180);
    const double t60 = std::tan(60 * M_PI / 180);
    const StepCase cases[] = {
        {0, 0, -6},          {30, 6 * t30, -6},  {45, 6, -6 / t45},    {60, 6, -6 / t60},
        {-30, -6 * t30, -6}, {-45, -6, -6 / t45}, {-60, -6, -6 / t60},
    };
    for (const StepCase& c : cases) {
        algorithm.CreateDeltas(c.angle, engine::Vec2(1.f, 2.f));
        EXPECT_DOUBLE_EQ(shared->m_pathStepX, c.x) << c.angle;
        EXPECT_DOUBLE_EQ(shared->m_pathStepY, c.y) << c.angle;
        EXPECT_EQ(shared->m_pathPoint, engine::Vec2(1.f, 2.f));
    }
}

TEST_F(BubblesAlgorithmTest, StraightUpOnAnEmptyBoardReachesTheCeiling) {
    const std::vector<engine::Vec2> path = trace(0);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_FLOAT_EQ(path[1].x, path[0].x);
    EXPECT_EQ(path[1].y, static_cast<float>(shared->m_boardTopY));
    EXPECT_EQ(landing().first, 0);
    EXPECT_EQ(path[2], scene().GetBallPosAt(0, landing().second));
    EXPECT_FALSE(shared->m_pathBelowCannon);
}

TEST_F(BubblesAlgorithmTest, StraightUpRestsBelowTheFirstBubble) {
    trace(0);
    const int col = landing().second;
    put(0, col, 3);
    put(1, col, 3);
    put(2, col, 3);
    trace(0);
    EXPECT_EQ(landing().first, 3);
    Ball* there = scene().GetBubbleAtIndex(landing().first, landing().second, false);
    EXPECT_TRUE(!there || there->GetColor() == 0);
}

TEST_F(BubblesAlgorithmTest, WallBouncePointLiesWithinOneStepBeyondTheLimit) {
    const std::vector<engine::Vec2> path = trace(60);
    ASSERT_GE(path.size(), 4u);
    const double limit = shared->m_boardRightX + d / 6;
    EXPECT_GE(path[1].x, limit);
    EXPECT_LT(path[1].x, limit + 6.0 + 1e-3);
    // The next leg runs back to the left.
    EXPECT_LT(path[2].x, path[1].x);
    EXPECT_EQ(landing().first, 0);
}

TEST_F(BubblesAlgorithmTest, LeftWallBounceToo) {
    const std::vector<engine::Vec2> path = trace(-62);
    ASSERT_GE(path.size(), 4u);
    EXPECT_LE(path[1].x, shared->m_boardLeftX - d / 6);
    EXPECT_GT(path[1].x, shared->m_boardLeftX - d / 6 - 6.0 - 1e-3);
}

TEST_F(BubblesAlgorithmTest, EnteringAnOccupiedCellRestsInTheLastFreeCell) {
    bool found = false;
    for (int row = 2; row < 12 && !found; ++row) {
        for (int col = 0; col < 11 && !found; ++col) {
            scene().ClearStore();
            put(row, col, 4);
            trace(60);
            const std::pair<int, int> stop = cellOf(shared->m_pathPoint);
            if (stop != std::make_pair(row, col)) continue;
            found = true;
            EXPECT_NE(landing(), stop);
            EXPECT_EQ(landing(), std::make_pair(static_cast<int>(shared->m_pathRow), static_cast<int>(shared->m_pathCol)));
            EXPECT_EQ(shared->m_pathEnd, scene().GetBallPosAt(landing().first, landing().second));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(BubblesAlgorithmTest, StraightUpUnderABubbleEntersItsCellFirst) {
    trace(0);
    const int col = landing().second;
    put(4, col, 2);
    trace(0);
    // The contact distance is measured from the sprite: straight below a cell it is never reached
    // before the point's cell turns into the occupied one.
    EXPECT_EQ(cellOf(shared->m_pathPoint), std::make_pair(4, col));
    EXPECT_EQ(landing().first, 5);
}

TEST_F(BubblesAlgorithmTest, ContactWithABubbleAboveLandsInTheCellPassed) {
    const engine::Vec2 start =
        scene().GetBubblesNode()->convertToNodeSpace(scene().GetMyBall()->GetSprite()->getPosition());
    const float rowFiveY = scene().GetBallPosAt(5, 0).y;
    const int col = cellOf(engine::Vec2(start.x, rowFiveY - static_cast<float>(0.3 * d))).second;
    Ball* above = put(4, col, 2);
    above->GetSprite()->setPosition(engine::Vec2(start.x, rowFiveY + static_cast<float>(0.4 * d)));
    trace(0);
    EXPECT_EQ(landing(), std::make_pair(5, col));
    EXPECT_EQ(landing(), cellOf(shared->m_pathPoint));
    EXPECT_LT(shared->m_pathPoint.distance(above->GetSprite()->getPosition()), 0.7 * d);
}

TEST_F(BubblesAlgorithmTest, ScrolledBoardReflectsAtTheTopAndFallsBelowTheCannon) {
    scene().GetBubblesNode()->setPositionY(static_cast<float>(6 * d));
    const std::vector<engine::Vec2> path = trace(0);
    ASSERT_EQ(path.size(), 4u);
    const float topInNode = static_cast<float>(shared->m_boardTopY + d - 6 * d);
    EXPECT_GE(path[1].y, topInNode);
    EXPECT_LT(path[2].y, path[1].y);
    EXPECT_TRUE(shared->m_pathBelowCannon);
    const float cannonInNode = scene().GetBubblesNode()->convertToNodeSpace(scene().GetCannonPosition()).y;
    EXPECT_LT(path[2].y, cannonInNode);
}

TEST_F(BubblesAlgorithmTest, TraceWithoutMovementStopsAtTheStepBound) {
    algorithm.CreateDeltas(0, engine::Vec2(static_cast<float>(shared->m_boardLeftX + 3 * d), 600.f));
    shared->m_pathStepX = 0;
    shared->m_pathStepY = 0;
    shared->m_pathRow = 4;
    shared->m_pathCol = 2;
    algorithm.CalculateMove(&scene());
    EXPECT_EQ(landing(), cellOf(shared->m_pathPoint));
}

TEST_F(BubblesAlgorithmTest, PassingThroughMeetsEveryBubbleOnTheWayUntilTold) {
    trace(0);
    const int col = landing().second;
    Ball* low = put(4, col, 2);
    Ball* high = put(2, col, 5);
    const engine::Vec2 start =
        scene().GetBubblesNode()->convertToNodeSpace(scene().GetMyBall()->GetSprite()->getPosition());
    std::vector<Ball*> met;
    algorithm.PassThrough(&scene(), 0, start, [&](const engine::Vec2&, Ball* ball) {
        if (ball && (met.empty() || met.back() != ball)) met.push_back(ball);
        return true;
    });
    EXPECT_EQ(met, (std::vector<Ball*>{low, high}));
    // Unstopped, it leaves above the ceiling row.
    EXPECT_GE(shared->m_pathPoint.y, shared->m_boardTopY + d / 2);

    met.clear();
    algorithm.PassThrough(&scene(), 0, start, [&](const engine::Vec2&, Ball* ball) {
        if (ball) met.push_back(ball);
        return ball == nullptr;
    });
    EXPECT_EQ(met, std::vector<Ball*>{low});
    EXPECT_EQ(cellOf(shared->m_pathPoint), std::make_pair(4, col));
}

}  // namespace
