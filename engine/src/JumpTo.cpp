/*
 * Moves a node to a fixed position along a straight line, with `tween::jumpArc` added to y. Each
 * update works from the stored end points, not from the node's current place.
 */
#include "engine/JumpTo.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    auto* jump = new JumpTo(duration, position, height, jumps);
    jump->autorelease();
    return jump;
}

JumpTo::JumpTo(float duration, const Vec2& position, float height, unsigned jumps)
    : _end(position), _height(height), _jumps(jumps) {
    initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the start is read from the node; the end was set at construction.
    _start = target->getPosition();
}

void JumpTo::update(float t) {
    const Vec2 onLine = tween::lerp(_start, _end, t);
    getTarget()->setPosition(Vec2(onLine.x, onLine.y + tween::jumpArc(t, _height, _jumps)));
}

}  // namespace engine
