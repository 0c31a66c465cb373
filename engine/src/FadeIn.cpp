/*
 * Creates an autoreleased FadeIn action for the given duration.
 */
#include "engine/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* fade = new FadeIn(duration);
    fade->autorelease();
    return fade;
}

}  // namespace engine
