#pragma once
// std::fmod for floats, the same bits for every input, without the library's bit-by-bit long
// division when the quotient is small: a repeat of a few microseconds carries a sixtieth of a second
// over thousands of its lengths every tick.
#include <cmath>

namespace engine {

inline float remainderOf(float x, float y) {
    // Below 2^24 lengths the double quotient cannot round up onto the next whole number (two floats
    // that close to a multiple would be under 2^-53 apart relatively), so its floor is the true one;
    // x - q * y is then exact in double, and the true remainder is a float.
    if (!(x > 0.f) || !(y > 0.f) || !(x < y * 16777216.f) || std::isinf(y)) return std::fmod(x, y);
    const double q = std::floor(static_cast<double>(x) / static_cast<double>(y));
    return static_cast<float>(static_cast<double>(x) - q * static_cast<double>(y));
}

}  // namespace engine
