#pragma once
// What the processor's pixel paths share: SDL's blend arithmetic, two 32-bit ARGB pixels at a time with
// a channel in each 16-bit lane (the bytes in memory order: blue, green, red, alpha). Every product of
// two channels fits in a lane.
#include <cstdint>

namespace engine {
namespace sdl {
namespace lanes {

typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(16)));

constexpr Lanes kAlphaLanes = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff};

// x / 255 rounded down, for x up to 65,534.
inline Lanes div255(Lanes x) { return (x + (x >> 8) + 1) >> 8; }

inline Lanes alphaOf(Lanes x) { return __builtin_shufflevector(x, x, 3, 3, 3, 3, 7, 7, 7, 7); }

// The first and the last two of four pixels, widened to lanes.
inline Lanes low(Bytes b) {
    return reinterpret_cast<Lanes>(__builtin_shufflevector(b, Bytes{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
inline Lanes high(Bytes b) {
    return reinterpret_cast<Lanes>(__builtin_shufflevector(b, Bytes{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
// Four pixels again from lanes that each hold at most 255.
inline Bytes narrow(Lanes lo, Lanes hi) {
    const Bytes a = reinterpret_cast<Bytes>(lo);
    const Bytes b = reinterpret_cast<Bytes>(hi);
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}

// A tint for two pixels.
inline Lanes tintOf(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Lanes{b, g, r, a, b, g, r, a}; }

// Two texels (straight alpha) tinted, then premultiplied by their alpha, each step rounded down as
// SDL rounds it; the alpha stays in its lane.
inline Lanes premultiplied(Lanes texels, Lanes tint) {
    const Lanes tinted = div255(texels * tint);
    const Lanes alpha = alphaOf(tinted);
    return (div255(tinted * alpha) & ~kAlphaLanes) | (alpha & kAlphaLanes);
}

// Two pixels of premultiplied light over (or added to) two pixels, in SDL's arithmetic; an add keeps
// the pixel's own alpha.
template <bool kAdds>
inline Lanes over(Lanes light, Lanes under) {
    if (kAdds) {
        const Lanes sum = under + light;
        return ((sum > 255 ? Lanes{} + 255 : sum) & ~kAlphaLanes) | (under & kAlphaLanes);
    }
    return light + div255(under * (255 - alphaOf(light)));
}

// Two texels tinted, premultiplied and put over (or added to) two pixels.
template <bool kAdds>
inline Lanes mix(Lanes texels, Lanes under, Lanes tint) {
    return over<kAdds>(premultiplied(texels, tint), under);
}

}  // namespace lanes
}  // namespace sdl
}  // namespace engine
