#pragma once
#include "engine/ActionInterval.h"

namespace engine {

class PercentageNode;

// Drives a PercentageNode target from its percentage when the action starts to `percentage`.
// A target that is not one is logged at the start and left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(float duration, float percentage);

    float _to;
    float _from = 0.f;
    PercentageNode* _bar = nullptr;  // the target itself, seen through its interface
};

}  // namespace engine
