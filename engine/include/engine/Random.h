#pragma once
// Seeding of the process-wide 48-bit generator (srand48/lrand48) that all game randomness draws from.

namespace engine {

class Random {
public:
    Random() = delete;

    // Seeds with $BUBBLES_RANDOM_SEED when it holds a decimal integer (for reproducible runs), else with
    // `seconds`. A malformed value is logged and ignored.
    static void seed(long seconds);
    // The seed last applied; before any call, the one the C library's initial state stands for.
    static long seedInUse();
};

}  // namespace engine
