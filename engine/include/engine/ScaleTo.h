#pragma once
#include "engine/ActionInterval.h"

namespace engine {

// Scales the target from its scale when the action starts to the given scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY);

    float _endX;
    float _endY;
    float _startX = 1.f;
    float _startY = 1.f;
};

}  // namespace engine
