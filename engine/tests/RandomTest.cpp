/*
 * Checks how Random::seed picks its seed: the number in BUBBLES_RANDOM_SEED if the whole text
 * parses, otherwise the seconds passed in. The tests set or clear the variable through ScopedEnv,
 * seed while counting warnings, and then read seedInUse. Most also compare the process-wide
 * lrand48 sequence with a fresh srand48, so nothing may draw between the seeding and that
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ScopedEnv.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

using engine::Random;
using engine::testing::ScopedEnv;

std::vector<long> draws() {
    std::vector<long> values;
    for (int i = 0; i < 5; ++i) values.push_back(lrand48());
    return values;
}

// True when the generator continues exactly as srand48(seed) would start it.
bool drawsAsIfSeededWith(long seed) {
    // Drawn before srand48 restarts the shared generator; the other way round, both lists would
    // come from the fresh seed and match whatever Random did.
    const std::vector<long> actual = draws();
    srand48(seed);
    return actual == draws();
}

// Seeds through Random and reports the warnings it logged.
int seedCountingWarnings(long seconds) {
    int warnings = 0;
    // The sink refers to a local counter, so the previous sink has to be back before this function
    // returns.
    auto previous = engine::setLogSink([&](const engine::LogLine& l) { warnings += l.level == engine::LogLevel::Warning; });
    Random::seed(seconds);
    engine::setLogSink(previous);
    return warnings;
}

TEST(Random, SeedsWithTheGivenSecondsByDefault) {
    ScopedEnv env("BUBBLES_RANDOM_SEED", nullptr);
    EXPECT_EQ(seedCountingWarnings(1700000000), 0);
    EXPECT_EQ(Random::seedInUse(), 1700000000);
    EXPECT_TRUE(drawsAsIfSeededWith(1700000000));
}

TEST(Random, EnvironmentSeedWins) {
    const struct {
        const char* text;
        long seed;
    } cases[] = {{"42", 42}, {"-7", -7}, {"+9", 9}, {"0", 0}};
    for (const auto& c : cases) {
        ScopedEnv env("BUBBLES_RANDOM_SEED", c.text);
        EXPECT_EQ(seedCountingWarnings(123), 0) << c.text;
        EXPECT_EQ(Random::seedInUse(), c.seed) << c.text;
        EXPECT_TRUE(drawsAsIfSeededWith(c.seed)) << c.text;
    }
}

TEST(Random, MalformedEnvironmentSeedIsLoggedAndIgnored) {
    // A leading space, a trailing character, a hex prefix, a lone sign and a number too big for
    // long each cost one warning.
    for (const char* text : {"abc", "12x", " 12", "1.5", "0x10", "-", "99999999999999999999999"}) {
        ScopedEnv env("BUBBLES_RANDOM_SEED", text);
        EXPECT_EQ(seedCountingWarnings(555), 1) << text;
        EXPECT_EQ(Random::seedInUse(), 555) << text;
        EXPECT_TRUE(drawsAsIfSeededWith(555)) << text;
    }
}

TEST(Random, EmptyEnvironmentSeedCountsAsUnset) {
    ScopedEnv env("BUBBLES_RANDOM_SEED", "");
    EXPECT_EQ(seedCountingWarnings(77), 0);
    EXPECT_EQ(Random::seedInUse(), 77);
}

}  // namespace
