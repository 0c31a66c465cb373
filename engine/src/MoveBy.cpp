/*
 * Moves a node by an offset over time. The end point is worked out when the action starts, from
 * where the target stands then, so a repeated run carries on from the new place.
 */
#include "engine/MoveBy.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* move = new MoveBy(duration, delta);
    move->autorelease();
    return move;
}

MoveBy::MoveBy(float duration, const Vec2& delta) : _delta(delta) { initWithDuration(duration); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _end = _start + _delta;
}

void MoveBy::update(float t) { getTarget()->setPosition(tween::lerp(_start, _end, t)); }

}  // namespace engine
