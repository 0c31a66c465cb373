#pragma once
#include "engine/ActionEase.h"

namespace engine {

// Starts slowly: t to the power of rate (easing::powerIn).
class EaseIn : public ActionEase {
public:
    // Null without an action or with a rate that is not positive.
    static EaseIn* create(ActionInterval* action, float rate);

    float getRate() const { return _rate; }

protected:
    float ease(float t) const override;

private:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

    float _rate;
};

}  // namespace engine
