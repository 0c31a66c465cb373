#include <gtest/gtest.h>

#include "BoardTest.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"

namespace {

class BoardGeometryTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        scene();
        d = SharedMembers::getInstance()->m_ballDiameter;
    }
    double d = 0;
};

struct CellCase {
    const char* name;
    int row;
    int col;
};

// Cells of even and odd rows, at both walls and far down the board.
const CellCase kCells[] = {
    {"ceiling, left wall", 0, 0},   {"ceiling, right wall", 0, 10}, {"odd row, left wall", 1, 0},
    {"odd row, right wall", 1, 10}, {"deep even row", 24, 5},       {"deep odd row", 37, 3},
};

TEST_F(BoardGeometryTest, AFingerNearACentreFindsItsCell) {
    for (const CellCase& c : kCells) {
        const engine::Vec2 centre = BoardGeometry::CellCentre(c.row, c.col);
        // Anywhere within a little less than half a diameter of the centre, across and along.
        const float r = static_cast<float>(0.4 * d);
        for (const engine::Vec2 offset : {engine::Vec2(), engine::Vec2(r, 0.f), engine::Vec2(-r, 0.f),
                                          engine::Vec2(0.f, r * 0.85f), engine::Vec2(0.f, -r * 0.85f)}) {
            const BoardGeometry::Cell cell = BoardGeometry::NearestCell(centre + offset);
            EXPECT_EQ(cell.row, c.row) << c.name;
            EXPECT_EQ(cell.col, c.col) << c.name;
        }
    }
}

TEST_F(BoardGeometryTest, AShotIsInTheCellItsLeadingRimReaches) {
    for (const CellCase& c : kCells) {
        const engine::Vec2 centre = BoardGeometry::CellCentre(c.row, c.col);
        // Its own centre half a diameter below that cell's centre: its upper rim is there.
        const float y = static_cast<float>(centre.y - d / 2);
        const BoardGeometry::Cell cell = BoardGeometry::ShotCell(centre.x, y);
        EXPECT_EQ(cell.row, c.row) << c.name;
        EXPECT_EQ(cell.col, c.col) << c.name;
        // With its centre on the cell's centre, the rim is already in the row above (the ceiling
        // row has none: the part above it still counts as row 0).
        EXPECT_EQ(BoardGeometry::ShotCell(centre.x, centre.y).row, c.row > 0 ? c.row - 1 : 0) << c.name;
    }
}

TEST_F(BoardGeometryTest, NeighbouringRowsInterlock) {
    // Each odd-row cell sits between the two cells above it, touching both.
    const engine::Vec2 below = BoardGeometry::CellCentre(3, 4);
    for (const int col : {4, 5}) {
        EXPECT_NEAR(BoardGeometry::CellCentre(2, col).distance(below), d, 0.06 * d) << col;
    }
    EXPECT_NEAR(BoardGeometry::CellCentre(2, 5).x - BoardGeometry::CellCentre(2, 4).x, d, 1e-3);
}

TEST_F(BoardGeometryTest, ConversionsLeaveOffBoardPointsOffTheBoard) {
    // The caller decides what a point beyond the ceiling or the walls means.
    const engine::Vec2 above = BoardGeometry::CellCentre(0, 5) + engine::Vec2(0.f, static_cast<float>(2 * d));
    EXPECT_LT(BoardGeometry::NearestCell(above).row, 0);
    const engine::Vec2 left = BoardGeometry::CellCentre(4, 0) - engine::Vec2(static_cast<float>(2 * d), 0.f);
    EXPECT_LT(BoardGeometry::NearestCell(left).col, 0);
    EXPECT_LT(BoardGeometry::ShotCell(left.x, left.y).col, 0);
}

struct AimCase {
    const char* name;
    float rotation;
    bool fires;
    float held;
};

TEST_F(BoardGeometryTest, TheCannonFiresOnlyWithinItsReach) {
    const AimCase cases[] = {
        {"upright", 0.f, true, 0.f},
        {"just inside on the right", 64.9f, true, 64.9f},
        {"at the limit is refused", 65.f, false, 65.f},
        {"beyond on the left is held at the limit", -80.f, false, -65.f},
        {"beyond on the right is held at the limit", 87.f, false, 65.f},
    };
    for (const AimCase& c : cases) {
        EXPECT_EQ(BoardGeometry::WithinAim(c.rotation), c.fires) << c.name;
        EXPECT_FLOAT_EQ(BoardGeometry::ClampAim(c.rotation), c.held) << c.name;
    }
}

TEST_F(BoardGeometryTest, TheAimTurnsTowardTheTouchAndStopsAtTheLimit) {
    const engine::Vec2 cannon(300.f, 100.f);
    struct Case {
        const char* name;
        engine::Vec2 offset;
        float rotation;
        bool held;
    } cases[] = {
        {"straight up", {0.f, 300.f}, 0.f, false},
        {"up and right", {300.f, 300.f}, 45.f, false},
        {"up and left", {-300.f, 300.f}, -45.f, false},
        {"level on the right is held", {300.f, 0.f}, 65.f, true},
        {"below on the left is held on the left", {-300.f, -5.f}, -65.f, true},
        {"far below on the left is held on the left", {-100.f, -300.f}, -65.f, true},
        {"below on the right is held on the right", {100.f, -300.f}, 65.f, true},
        {"straight down is held on the right", {0.f, -300.f}, 65.f, true},
    };
    for (const Case& c : cases) {
        bool held = !c.held;
        EXPECT_NEAR(BoardGeometry::AimToward(cannon, cannon + c.offset, held), c.rotation, 1e-3f) << c.name;
        EXPECT_EQ(held, c.held) << c.name;
    }
}

TEST_F(BoardGeometryTest, AShotStartsWhereItsBubbleIsOnTheScrolledBoard) {
    // The cannon bubble's position is in its parent's space; the trace works in the bubbles node's.
    scene().GetBubblesNode()->setPositionY(static_cast<float>(3 * d));
    engine::Node* sprite = scene().GetMyBall()->GetSprite();
    const engine::Vec2 start = BoardGeometry::ShotStart(scene().GetBubblesNode(), sprite, sprite->getPosition());
    EXPECT_FLOAT_EQ(start.x, sprite->getPositionX());
    EXPECT_NEAR(start.y, sprite->getPositionY() - 3 * d, 1e-3);
}

}  // namespace
