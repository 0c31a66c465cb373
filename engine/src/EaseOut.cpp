/*
 * Eases an interval action with the inverse power curve; create returns null unless the rate is
 * above zero, which excludes NaN.
 */
#include "engine/EaseOut.h"

#include "engine/Easing.h"
#include "engine/Log.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    ENGINE_CHECK(rate > 0.f, "easing rate must be positive");
    if (!accepts(action) || !(rate > 0.f)) return nullptr;
    auto* ease = new EaseOut(action, rate);
    ease->autorelease();
    return ease;
}

float EaseOut::ease(float t) const { return easing::powerOut(t, _rate); }

}  // namespace engine
