#pragma once
#include "engine/Action.h"

namespace engine {

// An action with a known duration. `advance` moves it on by dt and returns the part of dt it did not
// use (non-zero only once it has finished), so composites can carry leftover time into their next step.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    void step(float dt) final { advance(dt); }

    virtual float advance(float dt) = 0;

protected:
    FiniteTimeAction() = default;

private:
    float _duration = 0.f;
};

}  // namespace engine
