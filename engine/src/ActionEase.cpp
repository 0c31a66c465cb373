/*
 * Wraps another interval action of the same duration, passes start and stop on to it, and bends
 * its progress through ease().
 */
#include "engine/ActionEase.h"

#include "engine/Log.h"

namespace engine {

ActionEase::ActionEase(ActionInterval* action) : _inner(action) { initWithDuration(action->getDuration()); }

bool ActionEase::accepts(const ActionInterval* action) {
    ENGINE_CHECK(action, "easing of a null action");
    return action != nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner->isRunning()) _inner->stop();
    ActionInterval::stop();
}

// 0 and 1 bypass ease(), so the inner action starts and ends exactly there even if the curve is
// slightly off.
void ActionEase::update(float t) { _inner->update(t == 0.f || t == 1.f ? t : ease(t)); }

}  // namespace engine
