// A whole level (LevelX10) played by the headless player at 1/60 s ticks, from fill to its end;
// the rate counter gives the virtual seconds played per real second.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeadlessGame.h"
#include "LevelPlay.h"
#include "levels/LevelX10.h"

namespace {

void BM_PlayLevelX10(benchmark::State& state) {
    HeadlessGame game;
    engine::HeadlessRunner& runner = game.runner();
    double virtualSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        const SPlay play = PlayLevel(runner, [] { return std::make_unique<LevelX10>(); }, 12345, 20);
        won += play.won ? 1 : 0;
        // The play, then the falls and bursts that PlayLevel lets play out.
        virtualSeconds += play.seconds + 12.0;
    }
    state.counters["virtual_s_per_real_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
    state.counters["won"] = won / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayLevelX10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
