// Cost of one full shot trace over a board of 30 filled rows, scrolled in as in play, along a path
// with two wall bounces; beside it the same shot by a plain ray-circle trace, its anchor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "BubbleFrames.h"
#include "FakeLevelScene.h"
#include "FreshStore.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BubblesAlgorithm.h"
#include "codes/GridMeasures.h"
#include "engine/Log.h"

namespace {

constexpr int kRows = 30;

// The firing step's trace from the cannon; the path's points with the start. Out of line, like
// the plain trace, so that callgrind's count per call is one iteration's.
[[gnu::noinline]] size_t trace(FakeLevelScene& scene, const BubblesAlgorithm& algorithm, double rotation) {
    const engine::Vec2 start = scene.GetBubblesNode()->convertToNodeSpace(scene.GetCannonPosition());
    const BubblesAlgorithm::Path path = algorithm.TraceShot(&scene, rotation, start);
    benchmark::DoNotOptimize(path.points.data());
    return path.points.size() + 1;
}

// The board of both benchmarks: 30 full rows of six colours drawn from seed 1, scrolled so that
// its lowest eight rows show; the rotation is the first from 50 degrees whose path bounces twice.
struct Board {
    FakeLevelScene scene;
    BubblesAlgorithm algorithm;
    double rotation = 0;

    Board() {
        srand48(1);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kBoardColumns; ++col) scene.createBallAt(row, col)->SetColor(1 + static_cast<int>(lrand48() % 6));
        }
        const double d = SharedMembers::getInstance()->m_ballDiameter;
        scene.GetBubblesNode()->setPositionY(static_cast<float>((kRows - 8) * BoardGeometry::kRowPitch * d));
        for (double angle = 50; angle < 65; angle += 0.25) {
            if (trace(scene, algorithm, angle) == 5) {
                rotation = angle;
                break;
            }
        }
    }
};

void BM_TraceWithTwoWallBounces(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    {
        Board board;
        size_t points = 0;
        for (auto _ : state) points = trace(board.scene, board.algorithm, board.rotation);
        state.counters["rotation"] = board.rotation;
        state.counters["wall_bounces"] = static_cast<double>(points - 3);
        state.counters["landing_row"] = SharedMembers::getInstance()->m_landingCell.x;
    }
    engine::setLogSink({});
}
BENCHMARK(BM_TraceWithTwoWallBounces)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The yardstick, not the game's trace: a straight ray from the start, reflected at the same side
// limits, stopped by the first bubble whose centre it passes within a diameter of (a ray-circle
// test against every bubble) or by the ceiling. It knows nothing of cells; it is here so that the
// real trace has a plain version beside it.
struct PlainShot {
    engine::Vec2 rest;
    int bounces = 0;
};

[[gnu::noinline]] PlainShot plainTrace(const std::vector<engine::Vec2>& centres, double radius, double left, double right,
                     double ceiling, engine::Vec2 start, double rotation) {
    const double a = rotation * M_PI / 180;
    double x = start.x;
    double y = start.y;
    double dx = std::sin(a);
    const double dy = std::cos(a);
    const double inf = std::numeric_limits<double>::infinity();
    PlainShot shot;
    for (int leg = 0; leg < 16; ++leg) {
        const double toWall = dx > 0 ? (right - x) / dx : dx < 0 ? (left - x) / dx : inf;
        const double toCeiling = dy > 0 ? (ceiling - y) / dy : inf;
        double toBubble = inf;
        for (const engine::Vec2& c : centres) {
            const double fx = x - c.x;
            const double fy = y - c.y;
            const double b = fx * dx + fy * dy;
            const double disc = b * b - (fx * fx + fy * fy - radius * radius);
            if (b > 0 || disc < 0) continue;
            const double t = -b - std::sqrt(disc);
            if (t >= 0 && t < toBubble) toBubble = t;
        }
        const double t = std::min(toBubble, std::min(toWall, toCeiling));
        x += t * dx;
        y += t * dy;
        if (t != toWall) break;
        dx = -dx;
        ++shot.bounces;
    }
    shot.rest = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return shot;
}

// The anchor: the same shot on the same board, the bubbles' centres read once.
void BM_PlainRayCircleTrace(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    {
        Board board;
        const SharedMembers* shared = SharedMembers::getInstance();
        const double d = shared->m_ballDiameter;
        std::vector<engine::Vec2> centres;
        for (const auto& [row, columns] : board.scene.GetBubbles()) {
            for (const auto& [col, ball] : columns) {
                if (ball->GetColor() > 0) centres.push_back(ball->GetSprite()->getPosition());
            }
        }
        const engine::Vec2 start = board.scene.GetBubblesNode()->convertToNodeSpace(board.scene.GetCannonPosition());
        trace(board.scene, board.algorithm, board.rotation);
        const engine::Vec2 landed = shared->m_pathEnd;
        PlainShot shot;
        for (auto _ : state) {
            shot = plainTrace(centres, d, shared->m_boardLeftX - d / 6, shared->m_boardRightX + d / 6,
                              shared->m_boardTopY, start, board.rotation);
            benchmark::DoNotOptimize(shot);
        }
        state.counters["wall_bounces"] = shot.bounces;
        // How far the plain rest lies from the real landing cell's centre, in diameters.
        state.counters["off_real_landing"] = shot.rest.distance(landed) / d;
    }
    engine::setLogSink({});
}
BENCHMARK(BM_PlainRayCircleTrace)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
