#include "board/BubblesAlgorithm.h"

#include <cmath>

#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/BubblesNode.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRowFactor = static_cast<double>(0.85f);
constexpr double kContactFactor = static_cast<double>(0.7f);

bool occupied(BoardProtocol* board, int row, int col) {
    Ball* ball = board->GetBubbleAtIndex(row, col, false);
    return ball && ball->GetColor() > 0;
}

bool touches(BoardProtocol* board, int row, int col, int columns, double x, double y, double limitSquared) {
    if (col < 0 || col >= columns) return false;
    Ball* ball = board->GetBubbleAtIndex(row, col, false);
    if (!ball || ball->GetColor() <= 0) return false;
    const engine::Vec2 p = ball->GetSprite()->getPosition();
    const double dx = p.x - x;
    const double dy = p.y - y;
    return dx * dx + dy * dy < limitSquared;
}

}  // namespace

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
        const float worldY = bubblesNode ? bubblesNode->convertToWorldSpace(engine::Vec2(x, y)).y : y;
        if (worldY >= shared->m_boardTopY + d) {
            shared->m_hitTop = true;
            return engine::Vec2(x, y);
        }

        const int rawRow = static_cast<int>(std::trunc((shared->m_boardTopY - (y + d / 2)) / (kRowFactor * d) + 0.5));
        const int row = rawRow < 0 ? 0 : rawRow;
        const double h = rawRow % 2 != 0 ? d / 2 : 0.0;
        int col = static_cast<int>(std::trunc((x - shared->m_boardLeftX - h) / d + 0.5));
        if (col < 0) col = 0;
        if (col >= columns) col = columns - 1;

        if (cannonY > y) {
            shared->m_pathBelowCannon = true;
            return land(board, row, col, x, y);
        }
        if (occupied(board, row, col)) return land(board, shared->m_pathRow, shared->m_pathCol, x, y);
        if (row > 0) {
            const int left = row % 2 != 0 ? col : col - 1;
            if (touches(board, row - 1, left, columns, x, y, contactSquared) ||
                touches(board, row - 1, left + 1, columns, x, y, contactSquared)) {
                return land(board, row, col, x, y);
            }
        }
        if (row == 0) return land(board, row, col, x, y);
        shared->m_pathRow = row;
        shared->m_pathCol = col;
    }
    // Only a degenerate step (zero, or a board without geometry) gets here.
    return land(board, shared->m_pathRow, shared->m_pathCol, shared->m_pathPoint.x, shared->m_pathPoint.y);
}
