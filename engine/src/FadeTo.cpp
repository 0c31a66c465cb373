/*
 * Fades a node's opacity to a fixed end value, starting from whatever opacity the node has when
 * the action starts, not when it is created.
 */
#include "engine/FadeTo.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* fade = new FadeTo(duration, opacity);
    fade->autorelease();
    return fade;
}

FadeTo::FadeTo(float duration, uint8_t opacity) : _end(opacity) { initWithDuration(duration); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) { getTarget()->setOpacity(tween::lerpByte(_start, _end, t)); }

}  // namespace engine
