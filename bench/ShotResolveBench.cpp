// Cost of resolving one shot on a full board of 30 rows without its animations: the group flood
// from the landing cell, emptying the group (registries and census follow), the flood from the
// ceiling that finds what falls, and putting the board back for the next round.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BubbleFrames.h"
#include "FakeLevelScene.h"
#include "FreshStore.h"
#include "board/Ball.h"
#include "board/BaseBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/Log.h"

namespace {

constexpr int kRows = 30;

void BM_ResolveOneShot(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    {
        FakeLevelScene scene;
        LevelInitializer level;
        auto* mode = new BaseBubblesMode(&scene, &level);
        srand48(1);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < 11; ++col) {
                scene.GetBubbleAtIndex(row, col, true)->SetColor(1 + static_cast<int>(lrand48() % 3));
            }
        }
        // The shot lands under the lowest row, beside a bubble of its colour.
        const int color = scene.GetBubbleAtIndex(kRows - 1, 5, false)->GetColor();
        Ball* landing = scene.GetBubbleAtIndex(kRows, 5, true);
        size_t group = 0;
        int falling = 0;
        std::vector<std::pair<Ball*, int>> removed;
        for (auto _ : state) {
            landing->SetColor(color);
            const std::vector<Ball*> found = mode->FindGroup(kRows, 5, color);
            group = found.size();
            removed.clear();
            for (Ball* b : found) {
                removed.emplace_back(b, b->GetColor());
                b->SetColor(0);
            }
            falling = static_cast<int>(mode->FindFalling().size());
            benchmark::DoNotOptimize(falling);
            for (const auto& [b, c] : removed) b->SetColor(c);
            landing->SetColor(0);
        }
        state.counters["group"] = static_cast<double>(group);
        state.counters["falling"] = falling;
        mode->release();
    }
    engine::setLogSink({});
}
BENCHMARK(BM_ResolveOneShot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
