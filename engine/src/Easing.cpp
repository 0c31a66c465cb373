/*
 * Pure easing curves that map progress 0..1 to eased progress, with 0 and 1 as end points.
 */
#include "engine/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
}

float backIn(float t) {
    const float s = kBackOvershoot;
    // Negative while t is below s / (s + 1), so the motion first pulls back.
    return t * t * ((s + 1.f) * t - s);
}

float backOut(float t) {
    const float s = kBackOvershoot;
    t -= 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}

float backInOut(float t) {
    const float s = kBackInOutOvershoot;
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * ((s + 1.f) * t - s);
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

float powerIn(float t, float rate) { return std::pow(t, rate); }

// Inverse of powerIn: at rate 2, 0.25 gives 0.5.
float powerOut(float t, float rate) { return std::pow(t, 1.f / rate); }

float sineIn(float t) { return 1.f - std::cos(t * kHalfPi); }

float sineOut(float t) { return std::sin(t * kHalfPi); }

// Four parabolas joined at their edges: t = 0.5 falls in the second and gives 0.015625 + 0.75 =
// 0.765625.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }

}  // namespace engine::easing
