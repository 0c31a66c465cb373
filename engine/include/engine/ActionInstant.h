#pragma once
#include "engine/FiniteTimeAction.h"

namespace engine {

// An action with no duration: it does its work on its first step and passes on the whole dt.
class ActionInstant : public FiniteTimeAction {
public:
    float advance(float dt) override;
    virtual void execute() = 0;
};

}  // namespace engine
