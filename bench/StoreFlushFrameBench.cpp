// The longest frame of a played level (LevelX10 by the headless player, 1/60 s ticks) while the
// store's flushes fall due: every half second of play a few values are saved and flushed from inside
// the frame, as the wallet and the boosts do, in a store of 3,000 values. The frame is the real
// time from one frame's updates to the next one's.
//   /0: no flush (the reference), /1: flushed as the game does (the file work on the store's own
//   thread), /2: each flush waiting inside the frame for its commit and the copy beside the store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "HeadlessGame.h"
#include "LevelPlay.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "levels/LevelX10.h"

namespace {

using Clock = std::chrono::steady_clock;

class FrameProbe : public engine::Ref {};

void BM_LongestFrameOfAPlayedLevelWithFlushesDue(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    HeadlessGame game;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int i = 0; i < 3000; ++i) store->setIntegerForKey(("level_" + std::to_string(i) + "_score").c_str(), i);
    store->settle();

    engine::Scheduler& scheduler = engine::Scheduler::getInstance();
    double longestMs = 0;
    long frames = 0;
    long flushes = 0;
    int saved = 0;
    for (auto _ : state) {
        auto* probe = new FrameProbe();
        std::optional<Clock::time_point> last;
        scheduler.scheduleUpdate(
            probe,
            [&](float) {
                const Clock::time_point now = Clock::now();
                if (last) longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - *last).count());
                last = now;
                ++frames;
            },
            false);
        if (mode > 0) {
            scheduler.schedule(
                probe, "save",
                [&](float) {
                    ++saved;
                    store->setIntegerForKey("coins", saved);
                    store->setStringForKey("0_boost", "{\"count\": " + std::to_string(saved % 7) + "}");
                    store->setIntegerForKey(("level_" + std::to_string(saved % 3000) + "_score").c_str(), saved);
                    store->flush();
                    if (mode == 2) store->settle();
                    ++flushes;
                },
                0.5f, engine::Scheduler::kRepeatForever, 0.f, false);
        }
        PlayLevel(game.runner(), [] { return std::make_unique<LevelX10>(); }, 12345, 20);
        scheduler.unscheduleAllForTarget(probe);
        probe->release();
        store->settle();
    }
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["flushes"] = static_cast<double>(flushes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongestFrameOfAPlayedLevelWithFlushesDue)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
