#pragma once
// Interpolation shared by the concrete actions. Every form is exact at t = 0 and t = 1, so an action
// ends exactly on its end value, and extrapolates beyond them for eases that overshoot.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine::tween {

inline float lerp(float from, float to, float t) { return from * (1.f - t) + to * t; }

inline Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// Rounded and held within 0..255: an overshooting ease must not wrap a colour or an opacity.
inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float value = std::clamp(lerp(from, to, t), 0.f, 255.f);
    return static_cast<uint8_t>(std::lround(value));
}

// Height above the straight line of a jump of `jumps` equal hops, 0 at t = 0 and t = 1.
inline float jumpArc(float t, float height, unsigned jumps) {
    const float hops = t * static_cast<float>(jumps);
    const float phase = hops - std::floor(hops);
    return height * 4.f * phase * (1.f - phase);
}

inline Vec2 cubicBezier(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float u = 1.f - t;
    return p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * (t * t * t);
}

// A uniform scale goes through setScale, so a subclass that overrides either form sees it.
inline void applyScale(Node* node, float scaleX, float scaleY) {
    if (scaleX == scaleY) {
        node->setScale(scaleX);
    } else {
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
    }
}

}  // namespace engine::tween
