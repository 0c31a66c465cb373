/*
 * Converts between board cells, points and cannon angles, using measurements kept in
 * SharedMembers. PlaceBoard writes the edges that the cell conversions read, so it must run before
 * them, and after the ball diameter and column count are set. Rows count downwards while y grows
 * upwards, and odd rows sit half a diameter to the right.
 */
#include "board/BoardGeometry.h"

#include <cmath>

#include "app/SharedMembers.h"
#include "engine/Node.h"

void BoardGeometry::PlaceBoard(float width, float height) {
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    // The row of cells and the half-cell shift of odd rows, centred in the width.
    const float margin = (width - static_cast<float>(d * (shared->m_columns + 0.5))) * 0.5f;
    // The edges are centres of the outermost bubbles: width 320, diameter 32 and 9 columns give a
    // margin of 8, a left edge of 24 and a right edge of 296.
    shared->m_boardRightX = static_cast<float>((width - margin) - d / 2);
    shared->m_boardTopY = height - 1.7f * d - d / 30;
    shared->m_boardLeftX = static_cast<float>(margin + d / 2);
}

// Stays at 0 until the row passes m_ballToBoardRows.
float BoardGeometry::ScrollFor(int row) {
    const SharedMembers* shared = SharedMembers::getInstance();
    const float y = static_cast<float>((row - shared->m_ballToBoardRows) * kRowPitch * shared->m_ballDiameter);
    return y < 0.f ? 0.f : y;
}

float BoardGeometry::ScrollTime(float fromY, float toY) {
    const double rows = std::fabs(toY - fromY) / SharedMembers::getInstance()->m_ballDiameter;
    // Longer scrolls run at twice the speed: a distance of 5 diameters takes 1.0, one of 6 takes
    // 0.6.
    return static_cast<float>(rows <= 5 ? rows * 0.2 : rows * 0.1);
}

engine::Vec2 BoardGeometry::CellCentre(int row, int col) {
    const SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    double x = col * d + shared->m_boardLeftX;
    if (row % 2 != 0) x += d * 0.5;
    const double y = shared->m_boardTopY - row * (d * static_cast<double>(kRowPitch));
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

BoardGeometry::Cell BoardGeometry::NearestCell(const engine::Vec2& p) {
    const SharedMembers* shared = SharedMembers::getInstance();
    const double d = shared->m_ballDiameter;
    Cell cell;
    // The row comes first because its parity decides the column rule. An offset of 2.9 diameters
    // gives column 3 in an even row but 2 in an odd one.
    cell.row = static_cast<int>(std::floor((shared->m_boardTopY - p.y) / (static_cast<double>(kRowPitch) * d) + 0.5));
    // An odd row's centres sit half a diameter right, so its nearest centre is the floor.
    cell.col = cell.row % 2 == 0 ? static_cast<int>(std::floor((p.x - shared->m_boardLeftX) / d + 0.5))
                                 : static_cast<int>(std::floor((p.x - shared->m_boardLeftX) / d));
    return cell;
}

BoardGeometry::Cell BoardGeometry::ShotCell(float x, float y) {
    const SharedMembers* shared = SharedMembers::getInstance();
    return ShotCell(x, y, shared->m_ballDiameter, shared->m_boardTopY, shared->m_boardLeftX);
}

bool BoardGeometry::WithinAim(float rotation) { return std::fabs(rotation) < kAimLimit; }

float BoardGeometry::ClampAim(float rotation) {
    if (std::fabs(rotation) <= kAimLimit) return rotation;
    return rotation > 0 ? kAimLimit : -kAimLimit;
}

float BoardGeometry::AimToward(const engine::Vec2& cannon, const engine::Vec2& touch, bool& held) {
    // Degrees from upright, counter-clockwise; a touch below and left of the cannon comes out
    // beyond -180 and belongs to the left side.
    double angle = std::atan2(static_cast<double>(touch.y) - cannon.y, static_cast<double>(touch.x) - cannon.x) * 180.0 / M_PI + 90.0 - 180.0;
    if (angle < -180.0) angle += 360.0;
    // The sign flips so that right is positive: a touch straight above gives 0, one level to the
    // right 90, one level to the left -90, before clamping.
    const float rotation = static_cast<float>(-angle);
    const float aim = ClampAim(rotation);
    held = aim != rotation;
    return aim;
}

engine::Vec2 BoardGeometry::ShotStart(const engine::Node* bubbles, const engine::Node* sprite, const engine::Vec2& at) {
    const engine::Node* parent = sprite ? sprite->getParent() : nullptr;
    // Without a parent the point is taken as already being in world space.
    return bubbles->convertToNodeSpace(parent ? parent->convertToWorldSpace(at) : at);
}
