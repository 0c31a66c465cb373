#pragma once
// The floor of a drawn 720 x 1280 frame on this machine, measured in the same run as the frame: one
// copy of a whole frame of 32-bit pixels plus one blend (premultiplied light over the pixels under it)
// of as many pixels as the frame's effects cover. No drawing can do less; a frame's time over it is
// what the drawing costs beyond touching the pixels once.
//
// A frame meets memory cold: its canvas goes out to the screen and its pictures come from all over, so
// each try copies a different frame of a set larger than twice the processor's last cache. A copy of one
// frame again and again stays in cache and gives a floor no drawing could reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

// Median of a few tries, in milliseconds.
inline double frameFloorMs(size_t coveredPixels) {
    constexpr size_t kFrame = 720 * 1280;
    // 10 frames each way: 74 MB, past a 32 MB last cache.
    constexpr size_t kFrames = 10;
    std::vector<std::vector<uint32_t>> frames(kFrames, std::vector<uint32_t>(kFrame, 0xff203040u));
    std::vector<std::vector<uint32_t>> copies(kFrames, std::vector<uint32_t>(kFrame, 0u));
    const size_t covered = std::min(coveredPixels, kFrame);
    std::vector<uint32_t> light(covered);
    for (size_t i = 0; i < covered; ++i) {
        const uint32_t a = static_cast<uint32_t>(i * 7 % 256);
        light[i] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | (a / 4);
    }
    std::vector<double> tries;
    for (size_t k = 0; k < 15; ++k) {
        const std::vector<uint32_t>& frame = frames[k % kFrames];
        std::vector<uint32_t>& copy = copies[(k + kFrames / 2) % kFrames];
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), frame.data(), kFrame * sizeof(uint32_t));
        for (size_t i = 0; i < covered; ++i) {
            const uint32_t l = light[i];
            const uint32_t keep = 255 - (l >> 24);
            const uint32_t d = copy[i];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t c = ((l >> shift) & 0xff) + ((d >> shift) & 0xff) * keep / 255;
                out |= c << shift;
            }
            copy[i] = out;
        }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        tries.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(tries.begin(), tries.begin() + tries.size() / 2, tries.end());
    return tries[tries.size() / 2];
}

// The frame's counters: its floor and its time over the floor (real time per iteration, the figure
// the benchmark reports).
inline void reportFloor(benchmark::State& state, size_t coveredPixels, double frameMs) {
    const double floor = frameFloorMs(coveredPixels);
    state.counters["covered_pixels"] = static_cast<double>(coveredPixels);
    state.counters["floor_ms"] = floor;
    state.counters["over_floor"] = frameMs / floor;
}

}  // namespace bench
