#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Pulls back a little before it starts (easing::backIn).
class EaseBackIn : public ActionEase {
public:
    // Null without an action.
    static EaseBackIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBackIn(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace engine
