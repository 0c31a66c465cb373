/*
 * Checks the arguments of a frame sequence and builds an autoreleased animation from them, or
 * returns null if they are invalid.
 */
#include "engine/Animation.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops,
                             bool restoreOriginalFrame) {
    // An empty list passes this test; Animate::update() then returns without showing anything.
    const bool framesValid = std::none_of(frames.begin(), frames.end(), [](Ref* frame) { return !frame; });
    ENGINE_CHECK(framesValid, "null frame in an animation");
    ENGINE_CHECK(delayPerUnit >= 0.f, "animation delay must not be negative");
    ENGINE_CHECK(loops > 0, "animation needs at least one loop");
    // Written as a negated >= so that a NaN delay is rejected too; a plain < 0 test would let it
    // through.
    if (!framesValid || !(delayPerUnit >= 0.f) || loops == 0) return nullptr;
    auto* animation = new Animation(frames, delayPerUnit, loops, restoreOriginalFrame);
    animation->autorelease();
    return animation;
}

Animation::Animation(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops,
                     bool restoreOriginalFrame)
    : _frames(frames.begin(), frames.end()),
      _delayPerUnit(delayPerUnit),
      _loops(loops),
      _restoreOriginalFrame(restoreOriginalFrame) {}

}  // namespace engine
