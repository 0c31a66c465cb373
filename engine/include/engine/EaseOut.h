#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Ends slowly: t to the power of 1 / rate (easing::powerOut).
class EaseOut : public ActionEase {
public:
    // Null without an action or with a rate that is not positive.
    static EaseOut* create(ActionInterval* action, float rate);

    float getRate() const { return _rate; }

protected:
    float ease(float t) const override;

private:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

    float _rate;
};

}  // namespace engine
