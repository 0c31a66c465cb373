/*
 * Turns elapsed time into a progress up to 1 for update() and returns the time left past the end.
 */
#include "engine/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(std::max(0.f, duration));
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

float ActionInterval::advance(float dt) {
    if (isDone()) return dt;
    _elapsed += dt;
    const double duration = getDuration();
    // A zero duration ends here at once, which keeps the division below from dividing by zero.
    // With duration 1 and 1.25 elapsed, 0.25 is returned.
    if (_elapsed >= duration) {
        update(1.f);
        markDone();
        return static_cast<float>(_elapsed - duration);
    }
    update(static_cast<float>(_elapsed / duration));
    return 0.f;
}

}  // namespace engine
