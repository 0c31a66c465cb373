#pragma once
// Colour and alpha of a bone or key frame; ignored unless `used` is set.
#include <cstdint>

namespace engine {

struct BoneColor {
    bool used = false;
    uint8_t a = 255;
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    static constexpr BoneColor of(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { return {true, a, r, g, b}; }
    // Channels multiply; an unused colour counts as white and opaque.
    BoneColor combinedWith(const BoneColor& other) const;
    // Unused ends count as white and opaque; the result is used when either end is.
    static BoneColor lerp(const BoneColor& from, const BoneColor& to, float t);
};

}  // namespace engine
