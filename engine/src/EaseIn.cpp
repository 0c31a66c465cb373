/*
 * Eases an interval action by raising its progress to a power; create returns null unless the rate
 * is above zero.
 */
#include "engine/EaseIn.h"

#include "engine/Easing.h"
#include "engine/Log.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    ENGINE_CHECK(rate > 0.f, "easing rate must be positive");
    // Written negated so NaN fails too.
    if (!accepts(action) || !(rate > 0.f)) return nullptr;
    auto* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

float EaseIn::ease(float t) const { return easing::powerIn(t, _rate); }

}  // namespace engine
