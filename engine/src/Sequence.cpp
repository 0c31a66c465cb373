/*
 * Runs finite actions one after another, passing the time one leaves over to the next within the
 * same advance. _current and _currentStarted mark the place: startWithTarget resets them, advance
 * moves them on, and stop uses them to end only a step that has begun. update takes another path,
 * setting the steps from a fraction of the whole duration without touching that place.
 */
#include "engine/Sequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.f;
    _actions.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        ENGINE_CHECK(action, "null action in a sequence");
        if (!action) return false;
        _actions.emplace_back(action);
        duration += action->getDuration();
    }
    return initWithDuration(duration);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Once all steps are through, _current equals the size, so the index must be checked first.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    ActionInterval::stop();
}

float Sequence::advance(float dt) {
    if (isDone()) return dt;
    float remaining = dt;
    Node* target = getTarget();
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            action->startWithTarget(target);
            _currentStarted = true;
        }
        // With steps of 0.5 and 0.5 and a dt of 0.7, the first leaves 0.2, which the second gets
        // in the same call.
        remaining = action->advance(remaining);
        if (!isRunning()) return 0.f;  // stopped from inside the step: later steps never run
        if (!action->isDone()) return 0.f;
        action->stop();
        ++_current;
        _currentStarted = false;
    }
    // An empty sequence comes straight here and gives back all of dt.
    markDone();
    return remaining;
}

void Sequence::update(float t) {
    // Only reached when an ease wraps a sequence: jump to the step that covers t.
    const float target = t * getDuration();
    float start = 0.f;
    for (auto& action : _actions) {
        const float duration = action->getDuration();
        if (auto* interval = dynamic_cast<ActionInterval*>(action.get())) {
            if (!interval->isRunning()) interval->startWithTarget(getTarget());
            if (target >= start) {
                // With durations 1 and 3 and t 0.5, target is 2: the first step gets 1 and the
                // second (2 - 1) / 3, about 0.33. A step without length goes straight to its end.
                const float local = duration > 0.f ? std::min(1.f, (target - start) / duration) : 1.f;
                interval->update(local);
            }
        } else if (target >= start && !action->isDone()) {
            // A step that is not an interval takes no fraction, so it is run with zero time once
            // its start is reached; isDone keeps it from running again.
            action->startWithTarget(getTarget());
            action->advance(0.f);
        }
        start += duration;
    }
}

}  // namespace engine
