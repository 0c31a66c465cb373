// Cost of constructing every built catalogue level once, and of constructing and filling each: the pass in
// total, the mean and the slowest level; over the whole catalogue (/1/1450) and over one stretch of it
// (/815/1073).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "BubbleFrames.h"
#include "FakeLevelScene.h"
#include "FreshStore.h"
#include "board/LevelInitializer.h"
#include "engine/AutoreleasePool.h"
#include "engine/Log.h"
#include "levels/LevelCase.h"
#include "levels/LevelTable.h"

namespace {

double total(const std::vector<double>& spent) {
    double sum = 0.0;
    for (double us : spent) sum += us;
    return sum;
}

void BM_ConstructEveryLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int first = static_cast<int>(state.range(0));
    const int last = static_cast<int>(state.range(1));
    srand48(1);
    LevelCase* factory = LevelCase::getInstance();
    // Time per level summed over the passes, so that one stray pause does not name the slowest.
    std::vector<double> spent(LevelTable::kLevelCount + 1, 0.0);
    int built = 0;
    for (auto _ : state) {
        built = 0;
        for (int level = first; level <= last; ++level) {
            const auto start = Clock::now();
            std::unique_ptr<LevelInitializer> made(factory->GetLevelByIndex(level, 1));
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (!made) continue;
            ++built;
            benchmark::DoNotOptimize(made.get());
            spent[static_cast<size_t>(level)] += us;
        }
    }
    const auto worst = std::max_element(spent.begin(), spent.end());
    const double slowest = *worst / static_cast<double>(state.iterations());
    const int slowestLevel = static_cast<int>(worst - spent.begin());
    state.counters["levels"] = built;
    state.counters["mean_us"] = built ? total(spent) / static_cast<double>(state.iterations()) / built : 0.0;
    state.counters["slowest_us"] = slowest;
    state.counters["slowest_level"] = slowestLevel;
}
BENCHMARK(BM_ConstructEveryLevel)->Args({1, LevelTable::kLevelCount})->Args({815, 1073})->Unit(benchmark::kMicrosecond);

void BM_ConstructAndFillEveryLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int first = static_cast<int>(state.range(0));
    const int last = static_cast<int>(state.range(1));
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    srand48(1);
    LevelCase* factory = LevelCase::getInstance();
    std::vector<double> spent(LevelTable::kLevelCount + 1, 0.0);
    int built = 0;
    for (auto _ : state) {
        built = 0;
        for (int level = first; level <= last; ++level) {
            state.PauseTiming();
            std::optional<FakeLevelScene> board;
            board.emplace();
            state.ResumeTiming();
            const auto start = Clock::now();
            std::unique_ptr<LevelInitializer> made(factory->GetLevelByIndex(level, 1));
            if (made) made->SetLevel(&*board);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            state.PauseTiming();
            board.reset();
            engine::AutoreleasePool::getInstance().drain();
            state.ResumeTiming();
            if (!made) continue;
            ++built;
            spent[static_cast<size_t>(level)] += us;
        }
    }
    const auto worst = std::max_element(spent.begin(), spent.end());
    state.counters["levels"] = built;
    state.counters["mean_us"] = built ? total(spent) / static_cast<double>(state.iterations()) / built : 0.0;
    state.counters["slowest_us"] = *worst / static_cast<double>(state.iterations());
    state.counters["slowest_level"] = static_cast<int>(worst - spent.begin());
    engine::setLogSink({});
}
BENCHMARK(BM_ConstructAndFillEveryLevel)->Args({1, LevelTable::kLevelCount})->Args({815, 1073})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
