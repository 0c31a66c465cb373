/*
 * Multiplies and blends bone colours that may be unset. An unset colour acts as opaque white,
 * which changes nothing when multiplied.
 */
#include "engine/BoneColor.h"

#include "Tween.h"

namespace engine {
namespace {
// Adding 127 rounds to nearest: 128 * 127 gives 64, not 63, and 255 * 255 stays 255.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
}  // namespace

BoneColor BoneColor::combinedWith(const BoneColor& o) const {
    if (!used) return o;
    if (!o.used) return *this;
    return {true, multiply(a, o.a), multiply(r, o.r), multiply(g, o.g), multiply(b, o.b)};
}

BoneColor BoneColor::lerp(const BoneColor& from, const BoneColor& to, float t) {
    if (!from.used && !to.used) return {};
    const BoneColor f = from.used ? from : BoneColor::of(255, 255, 255, 255);
    const BoneColor e = to.used ? to : BoneColor::of(255, 255, 255, 255);
    return {true, tween::lerpByte(f.a, e.a, t), tween::lerpByte(f.r, e.r, t), tween::lerpByte(f.g, e.g, t),
            tween::lerpByte(f.b, e.b, t)};
}

}  // namespace engine
