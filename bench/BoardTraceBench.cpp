// Cost of one full shot trace over a board of 30 filled rows, scrolled in as in play, along a path
// with two wall bounces.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BubbleFrames.h"
#include "FakeLevelScene.h"
#include "FreshStore.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BubblesAlgorithm.h"
#include "engine/Log.h"

namespace {

constexpr int kRows = 30;

// The firing step's trace from the cannon; the path's points with the start.
size_t trace(FakeLevelScene& scene, const BubblesAlgorithm& algorithm, double rotation) {
    const engine::Vec2 start = scene.GetBubblesNode()->convertToNodeSpace(scene.GetCannonPosition());
    const BubblesAlgorithm::Path path = algorithm.TraceShot(&scene, rotation, start);
    benchmark::DoNotOptimize(path.points.data());
    return path.points.size() + 1;
}

void BM_TraceWithTwoWallBounces(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    {
        FakeLevelScene scene;
        srand48(1);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < 11; ++col) scene.createBallAt(row, col)->SetColor(1 + static_cast<int>(lrand48() % 6));
        }
        const double d = SharedMembers::getInstance()->m_ballDiameter;
        scene.GetBubblesNode()->setPositionY(static_cast<float>((kRows - 8) * 0.85 * d));
        BubblesAlgorithm algorithm;
        double rotation = 0;
        for (double angle = 50; angle < 65; angle += 0.25) {
            if (trace(scene, algorithm, angle) == 5) {
                rotation = angle;
                break;
            }
        }
        size_t points = 0;
        for (auto _ : state) points = trace(scene, algorithm, rotation);
        state.counters["rotation"] = rotation;
        state.counters["wall_bounces"] = static_cast<double>(points - 3);
        state.counters["landing_row"] = SharedMembers::getInstance()->m_landingCell.x;
    }
    engine::setLogSink({});
}
BENCHMARK(BM_TraceWithTwoWallBounces)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
