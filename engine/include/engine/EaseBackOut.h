#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Overshoots a little before it settles (easing::backOut).
class EaseBackOut : public ActionEase {
public:
    // Null without an action.
    static EaseBackOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBackOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace engine
