#pragma once
#include "engine/ActionInterval.h"

namespace engine {

// Turns the target by `degrees` (clockwise when positive) from its rotation when the action starts.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees);

    float _degrees;
    float _start = 0.f;
};

}  // namespace engine
