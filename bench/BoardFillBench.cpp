// Cost of filling a board from the largest level record: 30 rows, every cell given, with
// second colours, ice, slime, snow and candy, the bubbles and their bodies made by the fill.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

#include "BubbleFrames.h"
#include "FakeLevelScene.h"
#include "FreshStore.h"
#include "board/RandomLevelInitializer.h"
#include "codes/GridMeasures.h"
#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace {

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
            for (int col = 0; col < kBoardColumns; ++col) {
                setColorAt(1 + (row * 11 + col) % 6, col, row);
                if ((row + col) % 7 == 0) setIceLevelAt(1 + (row + col) % 2, col, row);
            }
        }
    }
};

void BM_FillLargestRecord(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    srand48(1);
    LargestLevel level;
    size_t bubbles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<FakeLevelScene> board;
        board.emplace();
        state.ResumeTiming();

        level.SetLevel(&*board);

        state.PauseTiming();
        bubbles = 0;
        for (const auto& [row, cols] : board->GetBubbles()) bubbles += cols.size();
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
