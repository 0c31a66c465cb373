/*
 * Moves the target's scale to fixed end values, whatever it was before. The starting scale is read
 * when the action starts, not when it is created, so changes made to the node in between are taken
 * into account.
 */
#include "engine/ScaleTo.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* scale = new ScaleTo(duration, scaleX, scaleY);
    scale->autorelease();
    return scale;
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : _endX(scaleX), _endY(scaleY) {
    initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    tween::applyScale(getTarget(), tween::lerp(_startX, _endX, t), tween::lerp(_startY, _endY, t));
}

}  // namespace engine
