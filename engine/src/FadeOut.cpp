/*
 * Creates an autoreleased FadeOut action for the given duration.
 */
#include "engine/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* fade = new FadeOut(duration);
    fade->autorelease();
    return fade;
}

}  // namespace engine
