#pragma once
// Traces the straight, wall-bouncing path of a shot through the board and finds the free cell in
// which it comes to rest. It holds nothing: the working values live in SharedMembers, so that
// the rules engine, the boosts and the aim guide share one trace.
#include <functional>
#include <vector>

#include "engine/Geometry.h"

class Ball;
class BoardProtocol;

class BubblesAlgorithm {
public:
    // A trace that has not ended after this many steps lands where it is.
    static constexpr int kMaxSteps = 100000;

    // The whole path of one shot: every wall or top bounce, then the centre of the landing cell.
    struct Path {
        std::vector<engine::Vec2> points;
        int row = 0;
        int col = 0;
    };

    // Traces a shot from start (in the bubbles node's space) at a cannon rotation in degrees,
    // bouncing off the side walls and the top, to the free cell where it comes to rest. This is
    // the one trace the rules engine, the aim guide, the headless player and the benchmark use;
    // it leaves the working values in SharedMembers as the firing step expects. It walks the
    // cells along the ray and takes the steps one by one only where something may happen, with
    // the same result as TraceShotByStep.
    Path TraceShot(BoardProtocol* board, double angle, const engine::Vec2& start) const;
    // The same trace with every step taken and checked by CalculateMove: the definition that
    // TraceShot is held to.
    Path TraceShotByStep(BoardProtocol* board, double angle, const engine::Vec2& start) const;

    // Steps a shot that goes through the bubbles instead of resting on them (the fireball) from
    // start at a cannon rotation, straight on, without bounces: after each step it calls `visit`
    // with the point and the bubble in the point's cell (null where there is none), and stops when
    // `visit` returns false, when the point leaves the board (half a diameter above the ceiling,
    // a third of a diameter beyond a wall) or after kMaxSteps. SharedMembers' point is left at the
    // last step.
    void PassThrough(BoardProtocol* board, double angle, const engine::Vec2& start,
                     const std::function<bool(const engine::Vec2& point, Ball* ball)>& visit) const;

    // Sets the step for a cannon rotation in degrees (0 up, positive to the right) and the start.
    void CreateDeltas(double angle, const engine::Vec2& start) const;
    // Advances from the current point to the next side wall, the top, or the landing, one step
    // at a time.
    engine::Vec2 CalculateMove(BoardProtocol* board) const;

    // Where `n` steps of the trace's coordinate arithmetic (v = float(v + step), from double)
    // take `v`, to the bit, without taking them one by one where the increment cannot change.
    static float Advance(float v, double step, int n);

private:
    Path Trace(BoardProtocol* board, double angle, const engine::Vec2& start, bool walk) const;
};
