#pragma once
// The board's hex grid: rows count down from the ceiling (row 0), each 0.85 diameters below the
// one above it, and odd rows sit half a diameter to the right. It owns the conversions between
// cells and points (in the bubbles node's space, from the running window's measures in
// SharedMembers), the board's place in the window and its scroll, and how far the cannon may
// turn. It holds nothing.
#include "codes/GridMeasures.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
}

class BoardGeometry {
public:
    // A row's height, in ball diameters.
    static constexpr float kRowPitch = kGridRowPitch;
    // The cannon turns at most this far from upright, in degrees; a release at this rotation or
    // beyond is refused.
    static constexpr float kAimLimit = 65.f;

    // A cell as a conversion gives it: not clamped to the board, so it may lie off it.
    struct Cell {
        int row = 0;
        int col = 0;
    };

    // Lays the board out in a window of this size at the diameter in SharedMembers: its left and
    // right cell centres, half a cell in from the window's sides, and its top row's centre.
    static void PlaceBoard(float width, float height);
    // The bubbles node's height that keeps `row` in reach of the cannon (0 while it is in reach).
    static float ScrollFor(int row);
    // How long the board takes to scroll between two heights: 0.2 s a diameter up to five, 0.1 s
    // a diameter beyond.
    static float ScrollTime(float fromY, float toY);

    // The centre of a cell.
    static engine::Vec2 CellCentre(int row, int col);
    // The cell whose centre is nearest to `p` (a finger on the board).
    static Cell NearestCell(const engine::Vec2& p);
    // The cell that a flying shot whose centre is at (x, y) is in: reckoned at its leading rim,
    // half a diameter above its centre. The trace and the fireball step with it.
    static Cell ShotCell(float x, float y);
    // The same with the measures given (diameter, top row's centre, left column's centre), for a
    // loop that steps a shot and has read them once.
    static Cell ShotCell(float x, float y, double d, double top, float left) {
        Cell cell;
        cell.row = static_cast<int>((top - (y + d / 2)) / (static_cast<double>(kRowPitch) * d) + 0.5);
        const double offset = cell.row % 2 != 0 ? d / 2 : 0.0;
        cell.col = static_cast<int>((x - left - offset) / d + 0.5);
        return cell;
    }

    // Whether the cannon may fire at this rotation.
    static bool WithinAim(float rotation);
    // The rotation held to the aim limit.
    static float ClampAim(float rotation);
    // The cannon's rotation that points from `cannon` toward `touch`, held to the aim limit (the
    // one clamp the aim meets); a touch below the cannon holds it at the limit on the touch's side.
    // `held` tells whether the limit cut the turn.
    static float AimToward(const engine::Vec2& cannon, const engine::Vec2& touch, bool& held);

    // Where a shot leaves from, in the bubbles node's space: `at` is in the space of the parent
    // of `sprite` (the bubble at the cannon), or the world's when it has none.
    static engine::Vec2 ShotStart(const engine::Node* bubbles, const engine::Node* sprite, const engine::Vec2& at);
};
