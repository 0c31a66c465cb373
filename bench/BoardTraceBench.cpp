// Cost of one full shot trace over a board of 30 filled rows, scrolled in as in play, along a path
// with two wall bounces.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchBoard.h"
#include "FreshStore.h"
#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using bench::Board;
using bench::addFrames;

constexpr int kRows = 30;

// The firing step's trace; returns the number of points of the path.
size_t trace(Board& board, const BubblesAlgorithm& algorithm, double rotation) {
    SharedMembers* shared = SharedMembers::getInstance();
    shared->m_hitSideWall = shared->m_hitTop = shared->m_pathBelowCannon = false;
    shared->m_pathRow = shared->m_pathCol = 0;
    const engine::Vec2 start = board.node->convertToNodeSpace(board.GetCannonPosition());
    size_t points = 1;
    algorithm.CreateDeltas(rotation, start);
    do {
        if (shared->m_hitSideWall) {
            shared->m_pathStepX = -shared->m_pathStepX;
            shared->m_hitSideWall = false;
        }
        if (shared->m_hitTop) {
            shared->m_pathStepY = -shared->m_pathStepY;
            shared->m_hitTop = false;
        }
        benchmark::DoNotOptimize(algorithm.CalculateMove(&board));
        ++points;
    } while (shared->m_hitSideWall || shared->m_hitTop);
    return points + 1;
}

void BM_TraceWithTwoWallBounces(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    const SharedFiles* files = SharedFiles::getInstance();
    addFrames(files->GetBubblesImage(), {"none.png", "red.png", "green.png", "slime.png", "ribbon.png"});
    addFrames(files->GetSnowBubblesImage(), {"none2.png"});
    addFrames(files->GetBubbleAuraImage(), {"aura.png"});
    {
        Board board;
        srand48(1);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < 11; ++col) board.createBallAt(row, col)->SetColor(1 + static_cast<int>(lrand48() % 6));
        }
        const double d = SharedMembers::getInstance()->m_ballDiameter;
        board.node->setPositionY(static_cast<float>((kRows - 8) * 0.85 * d));
        BubblesAlgorithm algorithm;
        double rotation = 0;
        for (double angle = 50; angle < 65; angle += 0.25) {
            if (trace(board, algorithm, angle) == 5) {
                rotation = angle;
                break;
            }
        }
        size_t points = 0;
        for (auto _ : state) points = trace(board, algorithm, rotation);
        state.counters["rotation"] = rotation;
        state.counters["wall_bounces"] = static_cast<double>(points - 3);
        state.counters["landing_row"] = SharedMembers::getInstance()->m_landingCell.x;
    }
    engine::setLogSink({});
}
BENCHMARK(BM_TraceWithTwoWallBounces)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
