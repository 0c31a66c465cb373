#pragma once
// Traces the straight, wall-bouncing path of a shot through the board and finds the free cell in
// which it comes to rest. It holds nothing: the working values live in SharedMembers, so that
// the rules engine, the boosts and the aim guide share one trace.
#include "engine/Geometry.h"

class BoardProtocol;

class BubblesAlgorithm {
public:
    // A trace that has not ended after this many steps lands where it is.
    static constexpr int kMaxSteps = 100000;

    // Sets the step for a cannon rotation in degrees (0 up, positive to the right) and the start.
    void CreateDeltas(double angle, const engine::Vec2& start) const;
    // Advances from the current point to the next side wall, the top, or the landing.
    engine::Vec2 CalculateMove(BoardProtocol* board) const;

private:
    engine::Vec2 land(BoardProtocol* board, int row, int col, float x, float y) const;
};
