// Cost of constructing every built catalogue level once: the pass in total, and the slowest level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/LevelInitializer.h"
#include "levels/LevelCase.h"
#include "levels/LevelTable.h"

namespace {

void BM_ConstructEveryLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    srand48(1);
    LevelCase* factory = LevelCase::getInstance();
    // Time per level summed over the passes, so that one stray pause does not name the slowest.
    std::vector<double> spent(LevelTable::kLevelCount + 1, 0.0);
    int built = 0;
    for (auto _ : state) {
        built = 0;
        for (int level = 1; level <= LevelTable::kLevelCount; ++level) {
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
    state.counters["slowest_us"] = slowest;
    state.counters["slowest_level"] = slowestLevel;
}
BENCHMARK(BM_ConstructEveryLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
