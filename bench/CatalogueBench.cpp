// Cost of constructing every built catalogue level once, and of constructing and filling each: the pass in
// total, and the slowest level. A pass takes the main design of levels 1-1450 and then the second design
// of levels 1-100 (level group 0); the slowest is counted as its number, plus 10000 for the second design.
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

struct Entry {
    int level;
    int group;
};

// Every (level, group) the factory may build a class for: the main design, then the second.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> out;
        for (int level = 1; level <= LevelTable::kLevelCount; ++level) out.push_back({level, 1});
        for (int level = 1; level <= LevelTable::kSecondDesignCount; ++level) out.push_back({level, 0});
        return out;
    }();
    return all;
}

int slowestOf(const std::vector<double>& spent) {
    const Entry& e = entries()[static_cast<size_t>(std::max_element(spent.begin(), spent.end()) - spent.begin())];
    return e.level + (e.group == 0 ? 10000 : 0);
}

void BM_ConstructEveryLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    srand48(1);
    LevelCase* factory = LevelCase::getInstance();
    // Time per level summed over the passes, so that one stray pause does not name the slowest.
    std::vector<double> spent(entries().size(), 0.0);
    int built = 0;
    for (auto _ : state) {
        built = 0;
        for (size_t i = 0; i < entries().size(); ++i) {
            const auto start = Clock::now();
            std::unique_ptr<LevelInitializer> made(factory->GetLevelByIndex(entries()[i].level, entries()[i].group));
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (!made) continue;
            ++built;
            benchmark::DoNotOptimize(made.get());
            spent[i] += us;
        }
    }
    double total = 0;
    for (double us : spent) total += us;
    state.counters["levels"] = built;
    state.counters["per_level_us"] = built ? total / static_cast<double>(state.iterations()) / built : 0.0;
    state.counters["slowest_us"] = *std::max_element(spent.begin(), spent.end()) / static_cast<double>(state.iterations());
    state.counters["slowest_level"] = slowestOf(spent);
}
BENCHMARK(BM_ConstructEveryLevel)->Unit(benchmark::kMicrosecond);

void BM_ConstructAndFillEveryLevel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    srand48(1);
    LevelCase* factory = LevelCase::getInstance();
    std::vector<double> spent(entries().size(), 0.0);
    int built = 0;
    for (auto _ : state) {
        built = 0;
        for (size_t i = 0; i < entries().size(); ++i) {
            state.PauseTiming();
            std::optional<FakeLevelScene> board;
            board.emplace();
            state.ResumeTiming();
            const auto start = Clock::now();
            std::unique_ptr<LevelInitializer> made(factory->GetLevelByIndex(entries()[i].level, entries()[i].group));
            if (made) made->SetLevel(&*board);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            state.PauseTiming();
            board.reset();
            engine::AutoreleasePool::getInstance().drain();
            state.ResumeTiming();
            if (!made) continue;
            ++built;
            spent[i] += us;
        }
    }
    state.counters["levels"] = built;
    state.counters["slowest_us"] = *std::max_element(spent.begin(), spent.end()) / static_cast<double>(state.iterations());
    state.counters["slowest_level"] = slowestOf(spent);
    engine::setLogSink({});
}
BENCHMARK(BM_ConstructAndFillEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
