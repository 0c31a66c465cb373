/*
 * Moves a node along a cubic curve whose points are offsets from where it stood at the start.
 * startWithTarget must run before update, as it records that position.
 */
#include "engine/BezierBy.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* bezier = new BezierBy(duration, config);
    bezier->autorelease();
    return bezier;
}

BezierBy::BezierBy(float duration, const BezierConfig& config) : _config(config) { initWithDuration(duration); }

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierBy::update(float t) {
    // The curve starts at zero, so the same action fits any starting place.
    const Vec2 offset = tween::cubicBezier(Vec2(), _config.controlPoint1, _config.controlPoint2,
                                           _config.endPosition, t);
    getTarget()->setPosition(_start + offset);
}

}  // namespace engine
