#pragma once
#include "engine/ActionInterval.h"
#include "engine/BezierConfig.h"

namespace engine {

// Moves the target along a cubic Bezier curve from where it stands when the action starts
// through the given control points to the given end position.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierTo(float duration, const BezierConfig& config);

    BezierConfig _config;
    Vec2 _start;
};

}  // namespace engine
