#include "board/BubblesAlgorithm.h"

#include <cmath>

#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BoardProtocol.h"
#include "board/BubblesNode.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kContactFactor = static_cast<double>(0.7f);

bool occupied(BoardProtocol* board, int row, int col) {
    Ball* ball = board->GetBubbleAtIndex(row, col, false);
    return ball && ball->GetColor() > ColorEmpty;
}

// What a trace needs to know of the cell it is passing: whether it is taken, and where the
// bubbles of the two touching cells above it are. The board does not change during a trace, so
// it is looked up once per cell rather than once per step.
struct CellProbe {
    int row = -1;
    int col = -1;
    bool taken = false;
    int aboveCount = 0;
    engine::Vec2 above[2];

    void look(BoardProtocol* board, int r, int c, int columns) {
        row = r;
        col = c;
        taken = occupied(board, r, c);
        aboveCount = 0;
        if (r <= 0) return;
        const int left = r % 2 != 0 ? c : c - 1;
        for (int k = left; k <= left + 1; ++k) {
            if (k < 0 || k >= columns) continue;
            Ball* ball = board->GetBubbleAtIndex(r - 1, k, false);
            if (ball && ball->GetColor() > ColorEmpty) above[aboveCount++] = ball->GetSprite()->getPosition();
        }
    }

    bool touches(double x, double y, double limitSquared) const {
        for (int i = 0; i < aboveCount; ++i) {
            const double dx = above[i].x - x;
            const double dy = above[i].y - y;
            if (dx * dx + dy * dy < limitSquared) return true;
        }
        return false;
    }
};

}  // namespace

BubblesAlgorithm::Path BubblesAlgorithm::TraceShot(BoardProtocol* board, double angle, const engine::Vec2& start) const {
    SharedMembers* shared = SharedMembers::getInstance();
    shared->m_hitSideWall = shared->m_hitTop = shared->m_pathBelowCannon = false;
    shared->m_pathRow = shared->m_pathCol = 0;
    Path path;
    CreateDeltas(angle, start);
    do {
        if (shared->m_hitSideWall) {
            shared->m_pathStepX = -shared->m_pathStepX;
            shared->m_hitSideWall = false;
        }
        if (shared->m_hitTop) {
            shared->m_pathStepY = -shared->m_pathStepY;
            shared->m_hitTop = false;
        }
        path.points.push_back(CalculateMove(board));
    } while (shared->m_hitSideWall || shared->m_hitTop);
    path.points.push_back(shared->m_pathEnd);
    path.row = static_cast<int>(shared->m_landingCell.x);
    path.col = static_cast<int>(shared->m_landingCell.y);
    return path;
}

void BubblesAlgorithm::PassThrough(BoardProtocol* board, double angle, const engine::Vec2& start,
                                   const std::function<bool(const engine::Vec2&, Ball*)>& visit) const {
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    const engine::Node* bubbles = board->GetBubblesNode();
    const engine::Vec2 top(0.f, static_cast<float>(shared->m_boardTopY));
    const double limitY = (bubbles ? bubbles->convertToNodeSpace(top) : top).y + d / 2;
    CreateDeltas(angle, start);
    for (int step = 0; step < kMaxSteps; ++step) {
        const float y = static_cast<float>(shared->m_pathPoint.y - shared->m_pathStepY);
        const float x = static_cast<float>(shared->m_pathPoint.x + shared->m_pathStepX);
        shared->m_pathPoint = engine::Vec2(x, y);
        const BoardGeometry::Cell cell = BoardGeometry::ShotCell(x, y, d, shared->m_boardTopY, shared->m_boardLeftX);
        if (!visit(shared->m_pathPoint, board->GetBubbleAtIndex(cell.row, cell.col, false))) return;
        if (!(y < limitY && x >= shared->m_boardLeftX - d / 3 && x <= shared->m_boardRightX + d / 3)) return;
    }
}

void BubblesAlgorithm::CreateDeltas(double angle, const engine::Vec2& start) const {
    SharedMembers* shared = SharedMembers::getInstance();
    const double t = std::tan(angle * kPi / 180.0);
    if (angle > 0 && angle < 45) {
        shared->m_pathStepX = 6 * t;
        shared->m_pathStepY = -6;
    } else if (angle >= 45) {
        shared->m_pathStepX = 6;
        shared->m_pathStepY = -6 / t;
    } else if (angle > -45) {
        shared->m_pathStepX = 6 * t;
        shared->m_pathStepY = -6;
    } else {
        shared->m_pathStepX = -6;
        shared->m_pathStepY = 6 / t;
    }
    shared->m_pathPoint = start;
}

engine::Vec2 BubblesAlgorithm::land(BoardProtocol* board, int row, int col, float x, float y) const {
    SharedMembers* shared = SharedMembers::getInstance();
    shared->m_pathEnd = board->GetBallPosAt(row, col);
    shared->m_landingCell = engine::Vec2(static_cast<float>(row), static_cast<float>(col));
    shared->m_hitSideWall = false;
    shared->m_hitTop = false;
    return engine::Vec2(x, row == 0 ? static_cast<float>(shared->m_boardTopY) : y);
}

engine::Vec2 BubblesAlgorithm::CalculateMove(BoardProtocol* board) const {
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    const int columns = shared->m_columns;
    const engine::Node* bubblesNode = board->GetBubblesNode();
    const double contactSquared = (kContactFactor * d) * (kContactFactor * d);
    const float cannonY = bubblesNode ? bubblesNode->convertToNodeSpace(board->GetCannonPosition()).y
                                      : board->GetCannonPosition().y;
    const engine::AffineTransform toWorld =
        bubblesNode ? bubblesNode->getNodeToWorldTransform() : engine::AffineTransform();
    CellProbe probe;

    for (int step = 0; step < kMaxSteps; ++step) {
        const float x = static_cast<float>(shared->m_pathPoint.x + shared->m_pathStepX);
        const float y = static_cast<float>(shared->m_pathPoint.y - shared->m_pathStepY);
        shared->m_pathPoint = engine::Vec2(x, y);

        if (x >= shared->m_boardRightX + d / 6) {
            shared->m_hitSideWall = true;
            return engine::Vec2(x, y);
        }
        if (x <= shared->m_boardLeftX - d / 6) {
            shared->m_hitSideWall = true;
            return engine::Vec2(x, y);
        }
        if (toWorld.apply(engine::Vec2(x, y)).y >= shared->m_boardTopY + d) {
            shared->m_hitTop = true;
            return engine::Vec2(x, y);
        }

        const BoardGeometry::Cell cell = BoardGeometry::ShotCell(x, y, d, shared->m_boardTopY, shared->m_boardLeftX);
        const int row = cell.row < 0 ? 0 : cell.row;
        int col = cell.col;
        if (col < 0) col = 0;
        if (col >= columns) col = columns - 1;

        if (cannonY > y) {
            shared->m_pathBelowCannon = true;
            return land(board, row, col, x, y);
        }
        if (row != probe.row || col != probe.col) probe.look(board, row, col, columns);
        if (probe.taken) return land(board, shared->m_pathRow, shared->m_pathCol, x, y);
        if (row > 0 && probe.touches(x, y, contactSquared)) return land(board, row, col, x, y);
        if (row == 0) return land(board, row, col, x, y);
        shared->m_pathRow = row;
        shared->m_pathCol = col;
    }
    // Only a degenerate step (zero, or a board without geometry) gets here.
    return land(board, shared->m_pathRow, shared->m_pathCol, shared->m_pathPoint.x, shared->m_pathPoint.y);
}
