/*
 * Turns an easing code and a progress t into eased progress. Only in-curves are tabulated; the out
 * and in-out forms are mirrored from them, except that elastic and back have their own in-out.
 */
#include "engine/TweenEasing.h"

#include <cmath>

#include "engine/Easing.h"

namespace engine::easing {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kElasticPeriod = 0.3f;

// The second half is the first turned about its midpoint: with quadIn, t = 0.75 gives 1 - 0.5 *
// 0.25 = 0.875.
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? 0.5f * in(2.f * t) : 1.f - 0.5f * in(2.f - 2.f * t);
}

float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
float quartIn(float t) { return t * t * t * t; }
float quintIn(float t) { return t * t * t * t * t; }
// The power alone gives about 0.001 at t = 0, so the start is pinned.
float expoIn(float t) { return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
float circIn(float t) { return 1.f - std::sqrt(1.f - t * t); }
float sineInCurve(float t) { return sineIn(t); }
float backInCurve(float t) { return backIn(t); }
float bounceInCurve(float t) { return bounceIn(t); }

float elasticIn(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    // This quarter-period shift puts the sine at -1 when t is 1, so the curve arrives at 1.
    const float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}
float elasticInCurve(float t) { return elasticIn(t, kElasticPeriod); }

float out(float t, float (*in)(float)) { return 1.f - in(1.f - t); }

float elasticInOut(float t) {
    // A longer period for the two halves, so that each half swings as far as the single forms.
    constexpr float period = kElasticPeriod * 1.5f;
    if (t == 0.f || t == 1.f) return t;
    return t < 0.5f ? 0.5f * elasticIn(2.f * t, period) : 1.f - 0.5f * elasticIn(2.f - 2.f * t, period);
}

using Curve = float (*)(float);
// In-curves of the families in code order, from code 1 on: each family is in, out, in-out.
constexpr Curve kFamilies[] = {sineInCurve, quadIn, cubicIn, quartIn, quintIn,
                               expoIn,      circIn, elasticInCurve, backInCurve, bounceInCurve};
}  // namespace

float tweenEasing(int code, float t) {
    // Other codes stay linear; the bound keeps the index inside kFamilies, three codes per entry.
    if (code < 1 || code > 30) return t;
    // Code 6 gives index 5 / 3 = 1, quadIn, and remainder 2, in-out.
    const Curve in = kFamilies[(code - 1) / 3];
    switch ((code - 1) % 3) {
        case 0: return in(t);
        case 1: return out(t, in);
        default:
            if (in == elasticInCurve) return elasticInOut(t);
            if (in == backInCurve) return backInOut(t);
            return inOut(t, in);
    }
}

}  // namespace engine::easing
