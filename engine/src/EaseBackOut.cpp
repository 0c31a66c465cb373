/*
 * Eases an interval action along easing::backOut; create returns null for an action that accepts
 * rejects.
 */
#include "engine/EaseBackOut.h"

#include "engine/Easing.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    if (!accepts(action)) return nullptr;
    auto* ease = new EaseBackOut(action);
    ease->autorelease();
    return ease;
}

float EaseBackOut::ease(float t) const { return easing::backOut(t); }

}  // namespace engine
