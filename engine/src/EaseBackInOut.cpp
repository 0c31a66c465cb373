/*
 * Eases an interval action along easing::backInOut; create returns null for an action that accepts
 * turns down.
 */
#include "engine/EaseBackInOut.h"

#include "engine/Easing.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    if (!accepts(action)) return nullptr;
    auto* ease = new EaseBackInOut(action);
    ease->autorelease();
    return ease;
}

float EaseBackInOut::ease(float t) const { return easing::backInOut(t); }

}  // namespace engine
