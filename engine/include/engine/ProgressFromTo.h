#pragma once
#include "engine/ActionInterval.h"

namespace engine {

class PercentageNode;

// Drives a PercentageNode target from `from` to `to` percent. A target that is not one is logged
// at the start and left alone.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressFromTo(float duration, float fromPercentage, float toPercentage);

    float _from;
    float _to;
    PercentageNode* _bar = nullptr;  // the target itself, seen through its interface
};

}  // namespace engine
