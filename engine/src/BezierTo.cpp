/*
 * Moves a node along a cubic curve to a fixed end, with control points given as positions in the
 * parent's space. Only the first point comes from the node, read in startWithTarget before any
 * update.
 */
#include "engine/BezierTo.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* bezier = new BezierTo(duration, config);
    bezier->autorelease();
    return bezier;
}

BezierTo::BezierTo(float duration, const BezierConfig& config) : _config(config) { initWithDuration(duration); }

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierTo::update(float t) {
    getTarget()->setPosition(
        tween::cubicBezier(_start, _config.controlPoint1, _config.controlPoint2, _config.endPosition, t));
}

}  // namespace engine
