#pragma once
// Position, skew and scale of a bone, a display's skin or a key frame. Skews are in radians;
// skew y = -skew x is a plain clockwise rotation by skew x.
#include "engine/Geometry.h"

namespace engine {

struct BoneTransform {
    float x = 0.f;
    float y = 0.f;
    float skewX = 0.f;
    float skewY = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;

    AffineTransform toAffine() const;
    // A key frame's values on top of a bone's own: offsets and skews add, scales multiply, so a key
    // frame's scale of 1 keeps the bone's scale.
    BoneTransform combinedWith(const BoneTransform& frame) const;
    static BoneTransform lerp(const BoneTransform& from, const BoneTransform& to, float t);
};

}  // namespace engine
