/*
 * Runs one finite action over and over, restarting it on the same target each time it is done.
 */
#include "engine/RepeatForever.h"

#include "engine/FiniteTimeAction.h"
#include "engine/Log.h"
#include "engine/Remainder.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    ENGINE_CHECK(action, "null action in a repeat-forever");
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->_inner = action;
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->isRunning()) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    float leftover = _inner->advance(dt);
    // The inner action may have stopped this one during advance; restarting it then would revive a
    // stopped action.
    if (!isRunning() || !_inner->isDone()) return;
    _inner->stop();
    _inner->startWithTarget(getTarget());
    const float duration = _inner->getDuration();
    // An action without length restarts once per step; there is no duration to reduce the leftover
    // by.
    if (duration <= 0.f) return;
    leftover = remainderOf(leftover, duration);
    _inner->advance(leftover);
}

}  // namespace engine
