/*
 * Eases an interval action along easing::bounceIn; create returns null for an action that accepts
 * turns down.
 */
#include "engine/EaseBounceIn.h"

#include "engine/Easing.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    if (!accepts(action)) return nullptr;
    auto* ease = new EaseBounceIn(action);
    ease->autorelease();
    return ease;
}

float EaseBounceIn::ease(float t) const { return easing::bounceIn(t); }

}  // namespace engine
