#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Starts slowly on a quarter sine wave (easing::sineIn).
class EaseSineIn : public ActionEase {
public:
    // Null without an action.
    static EaseSineIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    explicit EaseSineIn(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace engine
