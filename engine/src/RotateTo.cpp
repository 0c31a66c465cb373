#include "engine/RotateTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* rotate = new RotateTo(duration, degrees);
    rotate->autorelease();
    return rotate;
}

RotateTo::RotateTo(float duration, float degrees) : _end(degrees) { initWithDuration(duration); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    _turn = std::fmod(_end - _start, 360.f);
    if (_turn > 180.f) _turn -= 360.f;
    if (_turn <= -180.f) _turn += 360.f;
}

void RotateTo::update(float t) {
    // The last step lands on the requested angle itself, not on an equivalent one a turn away.
    getTarget()->setRotation(t == 1.f ? _end : _start + _turn * t);
}

}  // namespace engine
