/*
 * Turns the target by a number of degrees from the rotation it has at the start. Each update works
 * from that stored start, so rounding does not build up.
 */
#include "engine/RotateBy.h"

#include "engine/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* rotate = new RotateBy(duration, degrees);
    rotate->autorelease();
    return rotate;
}

RotateBy::RotateBy(float duration, float degrees) : _degrees(degrees) { initWithDuration(duration); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) { getTarget()->setRotation(_start + _degrees * t); }

}  // namespace engine
