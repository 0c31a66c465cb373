/*
 * Eases an interval action along easing::backIn; create returns null for an action that accepts
 * rejects.
 */
#include "engine/EaseBackIn.h"

#include "engine/Easing.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    if (!accepts(action)) return nullptr;
    auto* ease = new EaseBackIn(action);
    ease->autorelease();
    return ease;
}

float EaseBackIn::ease(float t) const { return easing::backIn(t); }

}  // namespace engine
