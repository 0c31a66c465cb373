/*
 * Moves a node to a fixed position over time. The end is known from construction, while the start
 * is read from the target each time the action starts.
 */
#include "engine/MoveTo.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* move = new MoveTo(duration, position);
    move->autorelease();
    return move;
}

MoveTo::MoveTo(float duration, const Vec2& position) : _end(position) { initWithDuration(duration); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) { getTarget()->setPosition(tween::lerp(_start, _end, t)); }

}  // namespace engine
