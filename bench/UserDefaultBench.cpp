// Cost of the key/value store: a burst of 10,000 writes committed by one flush, and a single read.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "FreshStore.h"
#include "engine/UserDefault.h"

namespace {

constexpr int kWrites = 10000;

void BM_TenThousandSetsThenFlush(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("score_level_" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<engine::testing::FreshStore> fresh;
        fresh.emplace();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        state.ResumeTiming();

        for (int i = 0; i < kWrites; ++i) store->setIntegerForKey(keys[static_cast<size_t>(i)].c_str(), i);
        store->flush();

        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_TenThousandSetsThenFlush)->Unit(benchmark::kMillisecond);

void BM_ReadKey(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int i = 0; i < kWrites; ++i) store->setIntegerForKey(("score_level_" + std::to_string(i)).c_str(), i);
    store->flush();
    for (auto _ : state) benchmark::DoNotOptimize(store->getIntegerForKey("score_level_4711", -1));
}
BENCHMARK(BM_ReadKey);

}  // namespace

BENCHMARK_MAIN();
