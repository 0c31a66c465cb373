/*
 * Moves a node by an offset along a straight line, with `tween::jumpArc` added to y. Starting
 * fixes both end points, and each update places the node from those alone.
 */
#include "engine/JumpBy.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    auto* jump = new JumpBy(duration, delta, height, jumps);
    jump->autorelease();
    return jump;
}

JumpBy::JumpBy(float duration, const Vec2& delta, float height, unsigned jumps)
    : _delta(delta), _height(height), _jumps(jumps) {
    initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    // Derived at each start, so a repeated run goes on from where the node then stands.
    _end = _start + _delta;
}

void JumpBy::update(float t) {
    const Vec2 onLine = tween::lerp(_start, _end, t);
    getTarget()->setPosition(Vec2(onLine.x, onLine.y + tween::jumpArc(t, _height, _jumps)));
}

}  // namespace engine
