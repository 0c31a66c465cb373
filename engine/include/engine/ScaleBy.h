#pragma once
#include "engine/ActionInterval.h"

namespace engine {

// Multiplies the target's scale, as it is when the action starts, by the given factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    // A new scale by the inverse factors over the same time; null when a factor is 0.
    ScaleBy* reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleBy(float duration, float factorX, float factorY);

    float _factorX;
    float _factorY;
    float _startX = 1.f;
    float _startY = 1.f;
};

}  // namespace engine
