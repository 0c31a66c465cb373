#include "engine/BoneTransform.h"

#include <cmath>

#include "Tween.h"

namespace engine {

AffineTransform BoneTransform::toAffine() const {
    return {scaleX * std::cos(skewY), scaleX * std::sin(skewY), scaleY * std::sin(skewX),
            scaleY * std::cos(skewX), x,                        y};
}

BoneTransform BoneTransform::combinedWith(const BoneTransform& f) const {
    return {x + f.x, y + f.y, skewX + f.skewX, skewY + f.skewY, scaleX * f.scaleX, scaleY * f.scaleY};
}

BoneTransform BoneTransform::lerp(const BoneTransform& from, const BoneTransform& to, float t) {
    // Plain interpolation, never brought into one turn: a key frame may spin a bone several times.
    return {tween::lerp(from.x, to.x, t),         tween::lerp(from.y, to.y, t),
            tween::lerp(from.skewX, to.skewX, t), tween::lerp(from.skewY, to.skewY, t),
            tween::lerp(from.scaleX, to.scaleX, t), tween::lerp(from.scaleY, to.scaleY, t)};
}

}  // namespace engine
