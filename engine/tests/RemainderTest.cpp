/*
 * Compares remainderOf() with std::fmod() bit for bit, using the library's result as the expected
 * value throughout. One parameterized test sweeps many dividends for each repeat length and
 * gathers differences in Mismatches; a second goes through special values one by one. bitsOf() and
 * floatOf() let the sweeps walk from one float to the next by counting.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/Remainder.h"

using engine::remainderOf;

namespace {

// Comparing bits tells -0 from +0, which == would treat as equal.
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Counts the inputs whose result differs from the library's in any bit, and keeps the first.
struct Mismatches {
    int count = 0;
    float x = 0.f;
    float y = 0.f;

    void check(float dividend, float divisor) {
        if (bitsOf(remainderOf(dividend, divisor)) == bitsOf(std::fmod(dividend, divisor))) return;
        // Only the first mismatch is kept, so a sweep of many thousand inputs fails with one short
        // message.
        if (count++ == 0) {
            x = dividend;
            y = divisor;
        }
    }
};

struct Divisor {
    std::string name;
    float length;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter.
void PrintTo(const Divisor& divisor, std::ostream* out) { *out << divisor.name; }

// The lengths the game repeats: bomb auras' and offers' turns, lanterns, spinners, pulses and tints.
const std::vector<Divisor> kDivisors = {
    {"aura turn of five microseconds", 0.000005f}, {"lantern turn", 0.0004f}, {"spinner", 0.2f},
    {"half a pulse", 1.f},                         {"a sixtieth", 1.f / 60.f}, {"whole pulse", 2.f},
    {"an odd length", 0.7372f},                    {"a subnormal length", floatOf(0x00000123u)},
};

class RemainderOfRepeats : public ::testing::TestWithParam<Divisor> {};

TEST_P(RemainderOfRepeats, IsTheLibrarysBitForBitOverTheTimesATickLeavesOver) {
    const float y = GetParam().length;
    Mismatches mismatches;
    // Every 6007th float from zero up to a tenth of a second (a tick's time and more).
    for (uint32_t bits = 0; floatOf(bits) <= 0.1f; bits += 6007) mismatches.check(floatOf(bits), y);
    // Around whole numbers of lengths, where the quotient rounds across an integer.
    for (int k = 1; k <= 40000; k += (k < 200 ? 1 : 97)) {
        const float multiple = static_cast<float>(k) * y;
        uint32_t centre = bitsOf(multiple);
        // The product is itself rounded and may lie on either side of the true multiple, so the
        // three floats below and above it are tried too.
        for (uint32_t bits = centre - 3; bits != centre + 4; ++bits) mismatches.check(floatOf(bits), y);
    }
    // Seeded draws over a wider span of the times a slow tick could carry.
    std::mt19937 dice(45);
    std::uniform_real_distribution<float> wide(0.f, 5.f);
    for (int i = 0; i < 200000; ++i) mismatches.check(wide(dice), y);
    EXPECT_EQ(mismatches.count, 0) << "first: fmod(" << mismatches.x << ", " << mismatches.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Lengths, RemainderOfRepeats, ::testing::ValuesIn(kDivisors),
                         [](const ::testing::TestParamInfo<Divisor>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores: "half a
                             // pulse" becomes "half_a_pulse". The cast is needed because isalnum()
                             // is undefined for negative char values.
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

struct EdgeCase {
    const char* name;
    float x;
    float y;
};

TEST(RemainderOf, MatchesTheLibraryAtItsEdges) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In "quotient past the float's integers" the quotient is 200 million, beyond 2^24, where
    // floats no longer hold every integer. The subnormal pair is 1911 and 5 units of the smallest
    // float, leaving 1.
    const EdgeCase cases[] = {
        {"zero", 0.f, 0.000005f},
        {"negative zero", -0.f, 1.f},
        {"less than one length", 0.0000049f, 0.000005f},
        {"exactly one length", 0.000005f, 0.000005f},
        {"negative time", -0.0166f, 0.000005f},
        {"quotient past the float's integers", 1000.f, 0.000005f},
        {"huge quotient", 3.0e38f, 1.0e-38f},
        {"infinite time", inf, 1.f},
        {"infinite length", 0.5f, inf},
        {"zero length", 0.5f, 0.f},
        {"negative length", 0.5f, -0.3f},
        {"not a number", nan, 1.f},
        {"length not a number", 1.f, nan},
        {"largest float over a tiny length", std::numeric_limits<float>::max(), 0.000005f},
        {"subnormal over subnormal", floatOf(0x00000777u), floatOf(0x00000005u)},
    };
    for (const EdgeCase& c : cases) {
        const float expected = std::fmod(c.x, c.y);
        const float actual = remainderOf(c.x, c.y);
        // An infinite dividend, a zero length or a NaN input gives NaN, whose bits are not fixed,
        // so only its being NaN is compared.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << c.name;
        } else {
            EXPECT_EQ(bitsOf(actual), bitsOf(expected)) << c.name << ": " << actual << " against " << expected;
        }
    }
}

}  // namespace
