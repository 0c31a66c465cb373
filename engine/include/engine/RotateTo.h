#pragma once
#include "engine/ActionInterval.h"

namespace engine {

// Turns the target to `degrees` the short way round: the turn is the difference from the rotation
// at the start brought into (-180, 180]. It ends with the rotation exactly `degrees`.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees);

    float _end;
    float _start = 0.f;
    float _turn = 0.f;
};

}  // namespace engine
