// Cost of filling a board from the largest level record: 30 rows, every cell given, with
// second colours, ice, slime, snow and candy, the bubbles and their bodies made by the fill.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "BenchBoard.h"
#include "FreshStore.h"
#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/RandomLevelInitializer.h"
#include "board/BubblesNode.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using bench::Board;

constexpr int kRows = 30;

// 30 rows, every cell listed, all six colours.
class LargestLevel : public RandomLevelInitializer {
public:
    LargestLevel() {
        m_rows = kRows;
        m_twoColorPercent = 20;
        m_slimePercent = 10;
        m_snowPercent = 10;
        m_candyPercent = 10;
        for (int i = 0; i < 6; ++i) addColor(i);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < 11; ++col) {
                setColorAt(1 + (row * 11 + col) % 6, col, row);
                if ((row + col) % 7 == 0) setIceLevelAt(1 + (row + col) % 2, col, row);
            }
        }
    }
};

void BM_FillLargestRecord(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    bench::registerBubbleFrames();
    srand48(1);
    LargestLevel level;
    size_t bubbles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Board> board;
        board.emplace();
        state.ResumeTiming();

        level.SetLevel(&*board);

        state.PauseTiming();
        bubbles = board->world.GetBodyCount();
        board.reset();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["bubbles"] = static_cast<double>(bubbles);
    engine::setLogSink({});
}
BENCHMARK(BM_FillLargestRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
