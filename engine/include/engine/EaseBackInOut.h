#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Pulls back at the start and overshoots at the end (easing::backInOut).
class EaseBackInOut : public ActionEase {
public:
    // Null without an action.
    static EaseBackInOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBackInOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace engine
