/*
 * Eases an interval action along easing::sineIn; create returns null for an action that accepts
 * rejects.
 */
#include "engine/EaseSineIn.h"

#include "engine/Easing.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    if (!accepts(action)) return nullptr;
    auto* ease = new EaseSineIn(action);
    ease->autorelease();
    return ease;
}

float EaseSineIn::ease(float t) const { return easing::sineIn(t); }

}  // namespace engine
