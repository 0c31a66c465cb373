#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Bounces off the start before it leaves it: the bounce-out curve mirrored (easing::bounceIn).
class EaseBounceIn : public ActionEase {
public:
    // Null without an action.
    static EaseBounceIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBounceIn(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace engine
