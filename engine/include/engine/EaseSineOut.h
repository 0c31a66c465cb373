#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Ends slowly on a quarter sine wave (easing::sineOut).
class EaseSineOut : public ActionEase {
public:
    // Null without an action.
    static EaseSineOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    explicit EaseSineOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace engine
