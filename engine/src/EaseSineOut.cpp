/*
 * Eases an interval action along easing::sineOut; create returns null for an action that accepts
 * rejects.
 */
#include "engine/EaseSineOut.h"

#include "engine/Easing.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (!accepts(action)) return nullptr;
    auto* ease = new EaseSineOut(action);
    ease->autorelease();
    return ease;
}

float EaseSineOut::ease(float t) const { return easing::sineOut(t); }

}  // namespace engine
