/*
 * Multiplies the target's scale by a factor per axis over time. The end is derived from the scale
 * found at the start: 0.5 with a factor of 3 heads for 1.5.
 */
#include "engine/ScaleBy.h"

#include "Tween.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* scale = new ScaleBy(duration, factorX, factorY);
    scale->autorelease();
    return scale;
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY) : _factorX(factorX), _factorY(factorY) {
    initWithDuration(duration);
}

// Uses reciprocal factors, so a factor of 4 is undone by 0.25. A zero factor on either axis has no
// reciprocal and yields nullptr, which callers must expect.
ScaleBy* ScaleBy::reverse() const {
    ENGINE_CHECK(_factorX != 0.f && _factorY != 0.f, "a scale by 0 has no reverse");
    if (_factorX == 0.f || _factorY == 0.f) return nullptr;
    return create(getDuration(), 1.f / _factorX, 1.f / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    tween::applyScale(getTarget(), tween::lerp(_startX, _startX * _factorX, t),
                      tween::lerp(_startY, _startY * _factorY, t));
}

}  // namespace engine
