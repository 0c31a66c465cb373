// Cost of resolving one shot on a full board of 30 rows without its animations: the group flood
// from the landing cell, emptying the group (registries and census follow), the flood from the
// ceiling that finds what falls, and putting the board back for the next round; beside it the
// same work by a plain flood over colour codes, its anchor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <queue>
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
constexpr int kColumns = 11;

// The yardstick, not the game's rules: a plain breadth-first flood over a std::vector of colour
// codes (0 empty), the cells row-major, odd rows half a cell to the right. It knows nothing of
// layers, specials or ids; it is here so that the real resolve has a plain version beside it.
// The on-board neighbours of a cell into `out`; their count.
int plainNeighbours(int cell, int rows, int out[6]) {
    const int r = cell / kColumns;
    const int c = cell % kColumns;
    const int d = r % 2 != 0 ? c + 1 : c - 1;
    const int near[6][2] = {{r - 1, c}, {r - 1, d}, {r + 1, c}, {r + 1, d}, {r, c - 1}, {r, c + 1}};
    int n = 0;
    for (const auto& [nr, nc] : near) {
        if (nr >= 0 && nr < rows && nc >= 0 && nc < kColumns) out[n++] = nr * kColumns + nc;
    }
    return n;
}

std::vector<int> plainGroup(const std::vector<int>& colours, int rows, int start) {
    std::vector<char> seen(colours.size(), 0);
    std::vector<int> group;
    std::queue<int> queue;
    queue.push(start);
    seen[static_cast<size_t>(start)] = 1;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop();
        group.push_back(cell);
        int near[6];
        const int count = plainNeighbours(cell, rows, near);
        for (int k = 0; k < count; ++k) {
            const int next = near[k];
            if (seen[static_cast<size_t>(next)] || colours[static_cast<size_t>(next)] != colours[static_cast<size_t>(start)]) continue;
            seen[static_cast<size_t>(next)] = 1;
            queue.push(next);
        }
    }
    return group;
}

std::vector<int> plainFalling(const std::vector<int>& colours, int rows) {
    std::vector<char> seen(colours.size(), 0);
    std::queue<int> queue;
    for (int c = 0; c < kColumns; ++c) {
        if (colours[static_cast<size_t>(c)] == 0) continue;
        seen[static_cast<size_t>(c)] = 1;
        queue.push(c);
    }
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop();
        int near[6];
        const int count = plainNeighbours(cell, rows, near);
        for (int k = 0; k < count; ++k) {
            const int next = near[k];
            if (seen[static_cast<size_t>(next)] || colours[static_cast<size_t>(next)] == 0) continue;
            seen[static_cast<size_t>(next)] = 1;
            queue.push(next);
        }
    }
    std::vector<int> falling;
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] != 0 && !seen[i]) falling.push_back(static_cast<int>(i));
    }
    return falling;
}

// The board of both benchmarks: 30 full rows of three colours, drawn from seed 1.
void fillBoard(FakeLevelScene& scene) {
    srand48(1);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            scene.GetBubbleAtIndex(row, col, true)->SetColor(1 + static_cast<int>(lrand48() % 3));
        }
    }
}

// One shot resolved and the board put back: the group, its removal, the falls. Out of line, like
// the plain one, so that callgrind's count per call is one iteration's.
[[gnu::noinline]] int resolveOnce(BaseBubblesMode* mode, Ball* landing, int color, size_t& group,
                                  std::vector<std::pair<Ball*, int>>& removed) {
    landing->SetColor(color);
    const std::vector<Ball*> found = mode->FindGroup(kRows, 5, color);
    group = found.size();
    removed.clear();
    for (Ball* b : found) {
        removed.emplace_back(b, b->GetColor());
        b->SetColor(0);
    }
    const int falling = static_cast<int>(mode->FindFalling().size());
    for (const auto& [b, c] : removed) b->SetColor(c);
    landing->SetColor(0);
    return falling;
}

[[gnu::noinline]] size_t plainResolveOnce(std::vector<int>& colours, int rows, int landing, int color, size_t& group,
                                          std::vector<std::pair<int, int>>& removed) {
    colours[static_cast<size_t>(landing)] = color;
    const std::vector<int> found = plainGroup(colours, rows, landing);
    group = found.size();
    removed.clear();
    for (int cell : found) {
        removed.emplace_back(cell, colours[static_cast<size_t>(cell)]);
        colours[static_cast<size_t>(cell)] = 0;
    }
    const size_t falling = plainFalling(colours, rows).size();
    for (const auto& [cell, c] : removed) colours[static_cast<size_t>(cell)] = c;
    colours[static_cast<size_t>(landing)] = 0;
    return falling;
}

void BM_ResolveOneShot(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    {
        FakeLevelScene scene;
        LevelInitializer level;
        auto* mode = new BaseBubblesMode(&scene, &level);
        fillBoard(scene);
        // The shot lands under the lowest row, beside a bubble of its colour.
        const int color = scene.GetBubbleAtIndex(kRows - 1, 5, false)->GetColor();
        Ball* landing = scene.GetBubbleAtIndex(kRows, 5, true);
        size_t group = 0;
        int falling = 0;
        std::vector<std::pair<Ball*, int>> removed;
        for (auto _ : state) {
            falling = resolveOnce(mode, landing, color, group, removed);
            benchmark::DoNotOptimize(falling);
        }
        state.counters["group"] = static_cast<double>(group);
        state.counters["falling"] = falling;
        mode->release();
    }
    engine::setLogSink({});
}
BENCHMARK(BM_ResolveOneShot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The anchor: the same shot on the same board, as colour codes, resolved by the plain flood.
void BM_PlainFloodResolveOneShot(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    std::vector<int> colours(static_cast<size_t>((kRows + 1) * kColumns), 0);
    {
        FakeLevelScene scene;
        fillBoard(scene);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                colours[static_cast<size_t>(row * kColumns + col)] = scene.GetBubbleAtIndex(row, col, false)->GetColor();
            }
        }
    }
    const int rows = kRows + 1;
    const int landing = kRows * kColumns + 5;
    const int color = colours[static_cast<size_t>(landing - kColumns)];
    size_t group = 0;
    size_t falling = 0;
    std::vector<std::pair<int, int>> removed;
    for (auto _ : state) {
        falling = plainResolveOnce(colours, rows, landing, color, group, removed);
        benchmark::DoNotOptimize(falling);
    }
    state.counters["group"] = static_cast<double>(group);
    state.counters["falling"] = static_cast<double>(falling);
    engine::setLogSink({});
}
BENCHMARK(BM_PlainFloodResolveOneShot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
