#pragma once
#include "engine/Action.h"

namespace engine {

// An action with a known duration. `advance` moves it on by dt and returns the part of dt it did not
// use (non-zero only once it has finished), so composites can carry leftover time into their next step.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    void startWithTarget(Node* target) override;
    void step(float dt) final { advance(dt); }
    // Final so that composites asking their steps, and a step asking itself, read the flag directly:
    // repeated sequences ask it many times a tick.
    bool isDone() const final { return _done; }

    virtual float advance(float dt) = 0;

protected:
    FiniteTimeAction() = default;
    void markDone() { _done = true; }

private:
    float _duration = 0.f;
    bool _done = false;
};

}  // namespace engine
