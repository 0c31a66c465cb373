#pragma once
#include "engine/ActionInterval.h"
#include "engine/BezierConfig.h"

namespace engine {

// Moves the target along a cubic Bezier curve whose points are offsets from where it
// stands when the action starts.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierBy(float duration, const BezierConfig& config);

    BezierConfig _config;
    Vec2 _start;
};

}  // namespace engine
