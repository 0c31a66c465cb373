/*
 * Checks the shot tracing of BubblesAlgorithm on a board held by the fake level scene. A trace
 * starts at the cannon bubble in the bubbles node's space, advances in steps and ends at a landing
 * cell. Its results come back in a Path and also stay in the SharedMembers singleton as the step,
 * the current point, the last free cell and the landing. Each trace overwrites those values, so a
 * test reads them before it traces again. Later tests hold the quick ways, Advance and TraceShot,
 * to the same results as plain stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "BoardTest.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BubblesAlgorithm.h"
#include "codes/GridMeasures.h"

namespace {

class BubblesAlgorithmTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The scene's constructor writes the columns, the ball diameter and the board's edges into
        // SharedMembers, so it has to run before the diameter is read below.
        scene();
        shared = SharedMembers::getInstance();
        d = shared->m_ballDiameter;
    }

    // A whole trace as the firing step takes it: start, bounce points, stop, landing centre.
    std::vector<engine::Vec2> trace(double rotation) {
        // The cannon bubble hangs on the scene's root while the trace works in the bubbles node,
        // so the start changes with the scroll and is worked out anew for each trace.
        const engine::Vec2 start =
            scene().GetBubblesNode()->convertToNodeSpace(scene().GetMyBall()->GetSprite()->getPosition());
        const BubblesAlgorithm::Path shot = algorithm.TraceShot(&scene(), rotation, start);
        // The returned cell and the one left in SharedMembers must agree. This is an EXPECT
        // because a gtest ASSERT returns without a value and would not compile in a function that
        // returns a path.
        EXPECT_EQ(std::make_pair(shot.row, shot.col), landing());
        std::vector<engine::Vec2> path{start};
        path.insert(path.end(), shot.points.begin(), shot.points.end());
        return path;
    }

    // The cell a point lies in, by the board's rows and columns.
    std::pair<int, int> cellOf(const engine::Vec2& p) const {
        // ShotCell leaves a point beyond the ceiling or a wall off the board, with a row or column
        // below 0 for instance. The clamp below brings it to the nearest edge cell so that it can
        // be compared with a landing.
        const BoardGeometry::Cell cell = BoardGeometry::ShotCell(p.x, p.y);
        return {std::max(cell.row, 0), std::min(std::max(cell.col, 0), shared->m_columns - 1)};
    }
    // The landing is kept in a vector whose x is the row and whose y is the column.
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

// The longer component of a step is six points and the other follows from the tangent. At 30
// degrees x is 6 * 0.577 = 3.46 and y is -6; at 60 degrees x is 6 and y is -6 / 1.732 = -3.46. The
// y step is negative although the shot climbs.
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

// With no bounce the path has three points: the start, the stop and the centre of the landing
// cell. The stop is exactly the board's top, not the first step beyond it, hence the comparison
// without a tolerance.
TEST_F(BubblesAlgorithmTest, StraightUpOnAnEmptyBoardReachesTheCeiling) {
    const std::vector<engine::Vec2> path = trace(0);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_FLOAT_EQ(path[1].x, path[0].x);
    EXPECT_EQ(path[1].y, static_cast<float>(shared->m_boardTopY));
    EXPECT_EQ(landing().first, 0);
    EXPECT_EQ(path[2], scene().GetBallPosAt(0, landing().second));
    EXPECT_FALSE(shared->m_pathBelowCannon);
}

// The first trace, on the empty board, finds the column above the cannon. The bubbles then fill
// rows 0 to 2 of that column, which leaves row 3 as the resting place.
TEST_F(BubblesAlgorithmTest, StraightUpRestsBelowTheFirstBubble) {
    trace(0);
    const int col = landing().second;
    put(0, col, 3);
    put(1, col, 3);
    put(2, col, 3);
    trace(0);
    EXPECT_EQ(landing().first, 3);
    Ball* there = scene().GetBubbleAtIndex(landing().first, landing().second, false);
    // A free cell may have no bubble at all or hold an empty one, which has colour 0.
    EXPECT_TRUE(!there || there->GetColor() == 0);
}

TEST_F(BubblesAlgorithmTest, WallBouncePointLiesWithinOneStepBeyondTheLimit) {
    const std::vector<engine::Vec2> path = trace(60);
    ASSERT_GE(path.size(), 4u);
    // The turn comes a sixth of a diameter beyond the board's edge. At 60 degrees a step is 6
    // points across, so the first point past the limit lies less than 6 beyond it; 1e-3 allows for
    // float rounding.
    const double limit = shared->m_boardRightX + d / 6;
    EXPECT_GE(path[1].x, limit);
    EXPECT_LT(path[1].x, limit + 6.0 + 1e-3);
    // The next leg runs back to the left.
    EXPECT_LT(path[2].x, path[1].x);
    EXPECT_EQ(landing().first, 0);
}

// At -62 degrees x is still the longer component, so the bounce point again overshoots by less
// than 6 points, this time to the left.
TEST_F(BubblesAlgorithmTest, LeftWallBounceToo) {
    const std::vector<engine::Vec2> path = trace(-62);
    ASSERT_GE(path.size(), 4u);
    EXPECT_LE(path[1].x, shared->m_boardLeftX - d / 6);
    EXPECT_GT(path[1].x, shared->m_boardLeftX - d / 6 - 6.0 - 1e-3);
}

TEST_F(BubblesAlgorithmTest, EnteringAnOccupiedCellRestsInTheLastFreeCell) {
    bool found = false;
    for (int row = 2; row < 12 && !found; ++row) {
        for (int col = 0; col < kBoardColumns && !found; ++col) {
            // Clearing first leaves one bubble on the board, so whatever stops the shot early is
            // the bubble under test.
            scene().ClearStore();
            put(row, col, 4);
            trace(60);
            const std::pair<int, int> stop = cellOf(shared->m_pathPoint);
            // Many cells are not on the way of a 60 degree shot. The search goes on until the
            // trace stops inside the occupied cell, and the check after the loops fails if that
            // never happened.
            if (stop != std::make_pair(row, col)) continue;
            found = true;
            EXPECT_NE(landing(), stop);
            // The working row and column still name the last free cell, since the step into the
            // occupied one must not replace them.
            EXPECT_EQ(landing(), std::make_pair(static_cast<int>(shared->m_pathRow), static_cast<int>(shared->m_pathCol)));
            EXPECT_EQ(shared->m_pathEnd, scene().GetBallPosAt(landing().first, landing().second));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(BubblesAlgorithmTest, StraightUpUnderABubbleEntersItsCellFirst) {
    trace(0);
    // Rows 0 and 4 are both even, so the column found at the ceiling is also the one straight
    // above the cannon in row 4.
    const int col = landing().second;
    put(4, col, 2);
    trace(0);
    // The contact distance is measured from the sprite: straight below a cell it is never reached
    // before the point's cell turns into the occupied one.
    EXPECT_EQ(cellOf(shared->m_pathPoint), std::make_pair(4, col));
    EXPECT_EQ(landing().first, 5);
}

// The sprite is pushed down to 0.4 d above the centre of row 5 while the bubble stays filed in row
// 4. A contact distance of 0.7 d is then reached about 0.3 d below that centre. The shot's rim,
// half a diameter higher, is at 0.2 d above it and so still in row 5, which is why the column is
// looked up at that height.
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
    // The reflecting edge stays put on the screen while the node has moved up by 6 d, so in the
    // node's space the edge is 6 d lower.
    const float topInNode = static_cast<float>(shared->m_boardTopY + d - 6 * d);
    EXPECT_GE(path[1].y, topInNode);
    EXPECT_LT(path[2].y, path[1].y);
    EXPECT_TRUE(shared->m_pathBelowCannon);
    const float cannonInNode = scene().GetBubblesNode()->convertToNodeSpace(scene().GetCannonPosition()).y;
    EXPECT_LT(path[2].y, cannonInNode);
}

// With both steps at zero the point can reach neither a wall, the ceiling nor a bubble. The call
// returns just because the number of steps is bounded, and it must still give a landing. The steps
// are cleared after CreateDeltas because that call sets them.
TEST_F(BubblesAlgorithmTest, TraceWithoutMovementStopsAtTheStepBound) {
    algorithm.CreateDeltas(0, engine::Vec2(static_cast<float>(shared->m_boardLeftX + 3 * d), 600.f));
    shared->m_pathStepX = 0;
    shared->m_pathStepY = 0;
    shared->m_pathRow = 4;
    shared->m_pathCol = 2;
    algorithm.CalculateMove(&scene());
    EXPECT_EQ(landing(), cellOf(shared->m_pathPoint));
}

TEST_F(BubblesAlgorithmTest, AdvancingManyStepsAtOnceMatchesTakingThemOneByOne) {
    // Each step rounds to float, so one multiplication is not enough. Floats from 1024 to 2048 are
    // 2^-13 apart: adding 6 + 2^-14 is a tie that rounds to the even neighbour, 1030, and 500 such
    // steps give 4024, where the product would give about 4024.03. From 3000 a step of 2^-13 is
    // also a tie and the value never moves.
    struct Case {
        const char* name;
        float from;
        double step;
        int steps;
    } cases[] = {
        {"within one binade", 300.25f, 5.196152422706632, 30},
        {"across binades upward", 100.f, 3.4641016151377544, 400},
        {"across binades downward", 1500.5f, -6.0, 200},
        {"negative, toward zero and through it", -700.f, 4.618802153517006, 300},
        {"a step of a whole number of spacings", 512.f, 6.0, 50},
        {"a step half a spacing over whole ones", 1024.f, 6.0 + std::ldexp(1.0, -14), 500},
        {"a step below half a spacing", 3000.f, std::ldexp(1.0, -13), 100},
        {"no step", -0.f, 0.0, 10},
        {"from zero", 0.f, 2.5, 40},
    };
    const auto oneByOne = [](float v, double step, int n) {
        for (int i = 0; i < n; ++i) v = static_cast<float>(v + step);
        return v;
    };
    for (const Case& c : cases) {
        for (int n : {0, 1, 2, 7, c.steps}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << n << " steps");
            const float expected = oneByOne(c.from, c.step, n);
            const float got = BubblesAlgorithm::Advance(c.from, c.step, n);
            // Zero and minus zero compare equal, so the sign is checked apart. Minus zero stays as
            // it is after no steps but becomes plus zero once 0.0 is added.
            EXPECT_EQ(std::signbit(got), std::signbit(expected));
            EXPECT_EQ(got, expected);
        }
    }
    srand48(kSeed);
    for (int i = 0; i < 20000; ++i) {
        const float from = static_cast<float>((drand48() - 0.5) * 6000);
        const double step = (drand48() - 0.5) * 20;
        const int n = 1 + static_cast<int>(lrand48() % 800);
        // Starts lie within 3000 of zero, steps within 10, and counts run from 1 to 800. ASSERT
        // ends the sweep at the first mismatch, and the message gives the three inputs to repeat
        // it.
        ASSERT_EQ(BubblesAlgorithm::Advance(from, step, n), oneByOne(from, step, n)) << from << " " << step << " " << n;
    }
}

TEST_F(BubblesAlgorithmTest, TheCellWalkTracesExactlyAsTheStepByStepTrace) {
    // Random boards with holes and empty bubbles, scrolled by random heights, some bubbles' sprites
    // off their cells' centres, shot at random rotations up to the aim limit: the walk gives the
    // same path, landing and working values, to the bit.
    struct Outcome {
        BubblesAlgorithm::Path path;
        engine::Vec2 point, end, cell;
        int row = 0, col = 0;
        bool below = false;
        bool operator==(const Outcome& o) const {
            return path.points == o.path.points && path.row == o.path.row && path.col == o.path.col && point == o.point &&
                   end == o.end && cell == o.cell && row == o.row && col == o.col && below == o.below;
        }
    };
    // Copies the shared working values next to the returned path. It has to run straight after a
    // trace, before the next one overwrites them.
    const auto outcome = [&](const BubblesAlgorithm::Path& path) {
        Outcome o;
        o.path = path;
        o.point = shared->m_pathPoint;
        o.end = shared->m_pathEnd;
        o.cell = shared->m_landingCell;
        o.row = shared->m_pathRow;
        o.col = shared->m_pathCol;
        o.below = shared->m_pathBelowCannon;
        return o;
    };
    // These counters show that the random boards reach the hard cases; without them the comparison
    // could pass on shots that all fly straight to the ceiling.
    int bounced = 0;
    int below = 0;
    int rested = 0;
    for (int board = 0; board < 60; ++board) {
        scene().ClearStore();
        // Each board has its own seed, so a failing one can be rebuilt without playing those
        // before it.
        srand48(kSeed + board);
        const int rows = static_cast<int>(lrand48() % 28);
        // One cell in 2 to 6 is left out, so boards range from half empty to nearly full.
        const int holes = 2 + static_cast<int>(lrand48() % 5);
        // Every fourth board hangs below empty rows and is scrolled up, so that shots reach the top.
        const bool open = board % 4 == 0;
        for (int r = open ? rows / 2 : 0; r < rows; ++r) {
            for (int c = 0; c < kBoardColumns; ++c) {
                if (lrand48() % holes == 0) continue;
                Ball* b = put(r, c, lrand48() % 9 == 0 ? 0 : 1 + static_cast<int>(lrand48() % 6));
                // A bubble whose sprite is pushed aside (as a recoil does) may touch a shot below it.
                if (lrand48() % 4 == 0) {
                    const engine::Vec2 at = b->GetSprite()->getPosition();
                    b->GetSprite()->setPosition(at + engine::Vec2(static_cast<float>((drand48() - 0.5) * d),
                                                                  static_cast<float>((drand48() - 0.5) * d)));
                }
            }
        }
        // An open board is scrolled by 2 to 8 diameters. Another is scrolled by its rows beyond 8,
        // give or take a few: 20 rows give 10.2 to 16.2 rows, each 0.85 d high. Short boards stop
        // at 0.
        const double scroll = open ? (2 + drand48() * 6) * d : std::max(0.0, (rows - 8 + (drand48() - 0.3) * 6) * 0.85 * d);
        scene().GetBubblesNode()->setPositionY(static_cast<float>(scroll));
        // Converted after the scroll is set, because the cannon's place in the node depends on it.
        const engine::Vec2 cannon = scene().GetBubblesNode()->convertToNodeSpace(scene().GetCannonPosition());
        for (int shot = 0; shot < 25; ++shot) {
            const double angle = (drand48() - 0.5) * 2 * BoardGeometry::kAimLimit;
            const engine::Vec2 start = shot % 5 == 0 ? cannon + engine::Vec2(static_cast<float>((drand48() - 0.5) * 4 * d), 0.f)
                                                     : cannon;
            SCOPED_TRACE(testing::Message() << "board " << board << ", angle " << angle);
            const Outcome byStep = outcome(algorithm.TraceShotByStep(&scene(), angle, start));
            const Outcome walked = outcome(algorithm.TraceShot(&scene(), angle, start));
            ASSERT_TRUE(walked == byStep) << "landing " << walked.path.row << "," << walked.path.col << " against "
                                          << byStep.path.row << "," << byStep.path.col;
            // The points leave out the start, so a straight shot has two, the stop and the
            // landing. More than three means at least two turns.
            bounced += byStep.path.points.size() > 3 ? 1 : 0;
            below += byStep.below ? 1 : 0;
            rested += byStep.path.row > 0 ? 1 : 0;
        }
    }
    // The shots cover bounces, falls below the cannon after the top and rests under bubbles.
    EXPECT_GT(bounced, 100);
    EXPECT_GT(below, 10);
    EXPECT_GT(rested, 300);
}

TEST_F(BubblesAlgorithmTest, PassingThroughMeetsEveryBubbleOnTheWayUntilTold) {
    trace(0);
    const int col = landing().second;
    Ball* low = put(4, col, 2);
    Ball* high = put(2, col, 5);
    const engine::Vec2 start =
        scene().GetBubblesNode()->convertToNodeSpace(scene().GetMyBall()->GetSprite()->getPosition());
    std::vector<Ball*> met;
    // The callback is told of the same bubble at several points while the shot crosses its cell,
    // so repeats in a row are dropped. Returning true lets the shot go on.
    algorithm.PassThrough(&scene(), 0, start, [&](const engine::Vec2&, Ball* ball) {
        if (ball && (met.empty() || met.back() != ball)) met.push_back(ball);
        return true;
    });
    EXPECT_EQ(met, (std::vector<Ball*>{low, high}));
    // Unstopped, it leaves above the ceiling row.
    EXPECT_GE(shared->m_pathPoint.y, shared->m_boardTopY + d / 2);

    met.clear();
    // Returning false at the first bubble ends the flight there. Repeats are not filtered here, so
    // a single entry also proves that the callback is not called again.
    algorithm.PassThrough(&scene(), 0, start, [&](const engine::Vec2&, Ball* ball) {
        if (ball) met.push_back(ball);
        return ball == nullptr;
    });
    EXPECT_EQ(met, std::vector<Ball*>{low});
    EXPECT_EQ(cellOf(shared->m_pathPoint), std::make_pair(4, col));
}

}  // namespace
