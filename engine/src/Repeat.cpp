/*
 * Plays one inner action a fixed number of times, restarting it for each round and carrying unused
 * time into the next.
 */
#include "engine/Repeat.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createObject<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    ENGINE_CHECK(action, "null action in a repeat");
    if (!action) return false;
    _inner = action;
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_inner->isRunning()) _inner->stop();
    ActionInterval::stop();
}

float Repeat::advance(float dt) {
    if (isDone()) return dt;
    float remaining = dt;
    // With three rounds of 1 s, advance(2.5) finishes two and leaves the third at 0.5 s. With zero
    // rounds the whole dt is returned.
    while (_completed < _times) {
        remaining = _inner->advance(remaining);
        // The inner step may have stopped this repeat, so nothing is restarted.
        if (!isRunning()) return 0.f;
        if (!_inner->isDone()) return 0.f;
        _inner->stop();
        if (++_completed < _times) _inner->startWithTarget(getTarget());
    }
    markDone();
    return remaining;
}

void Repeat::update(float t) {
    auto* interval = dynamic_cast<ActionInterval*>(_inner.get());
    if (!interval || _times == 0) return;
    const float rounds = t * static_cast<float>(_times);
    // For three rounds, t = 0.5 gives 1.5 and so 0.5 within the second. At t = 1 the fraction
    // would drop to 0, hence the fixed 1.
    const float local = t >= 1.f ? 1.f : rounds - std::floor(rounds);
    interval->update(local);
}

}  // namespace engine
