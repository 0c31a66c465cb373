/*
 * Runs a group of child actions side by side on one target and lasts as long as the longest of
 * them. Timed play goes through advance, which hands each unfinished child the same dt, while
 * update sets the interval children straight to a given progress.
 */
#include "engine/Spawn.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.f;
    for (FiniteTimeAction* action : actions) {
        ENGINE_CHECK(action, "null action in a spawn");
        if (!action) return false;
        _actions.emplace_back(action);
        duration = std::max(duration, action->getDuration());
    }
    return initWithDuration(duration);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& action : _actions) {
        if (action->isRunning()) action->stop();
    }
    ActionInterval::stop();
}

float Spawn::advance(float dt) {
    if (isDone()) return dt;
    float leftover = dt;
    bool allDone = true;
    for (auto& action : _actions) {
        if (action->isDone()) continue;
        const float rest = action->advance(dt);
        // A child's step may have stopped this spawn, so the remaining children are left alone.
        if (!isRunning()) return 0.f;
        if (action->isDone()) {
            action->stop();
            // The last child to finish sets the leftover: with dt 1, rests of 0.7 and 0.2 give
            // 0.2.
            leftover = std::min(leftover, rest);
        } else {
            allDone = false;
        }
    }
    if (!allDone) return 0.f;
    markDone();
    return leftover;
}

void Spawn::update(float t) {
    for (auto& action : _actions) {
        if (auto* interval = dynamic_cast<ActionInterval*>(action.get())) {
            const float duration = interval->getDuration();
            // Progress is rescaled to the child's own length: at t 0.5 of 3 seconds, a 2 second
            // child gets 0.75.
            const float local = duration > 0.f ? std::min(1.f, t * getDuration() / duration) : 1.f;
            interval->update(local);
        }
    }
}

}  // namespace engine
