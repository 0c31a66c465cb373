#pragma once
#include "engine/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. Subclasses implement `update(t)` for t from 0 to 1; a zero
// duration runs update(1) on its first step. Eased actions call their inner action's update directly.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    virtual void update(float t) = 0;
    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    bool initWithDuration(float duration);

private:
    double _elapsed = 0.0;
};

}  // namespace engine
