/*
 * Passes position and rotation through to a Box2D body while one is set, and falls back to the
 * plain sprite otherwise. Writes made with a body never reach the sprite's own stored values.
 */
#include "board/PhysicsSprite.h"

#include <box2d/box2d.h>

namespace {
constexpr float kDegreesPerRadian = 57.29577951308232f;
}

void PhysicsSprite::setPosition(const engine::Vec2& position) {
    if (!_body) {
        Sprite::setPosition(position);
        return;
    }
    // SetTransform replaces place and angle together, so the current angle is handed back
    // unchanged. At ratio 32, x = 64 points becomes 2 metres.
    _body->SetTransform(b2Vec2(position.x / _ptmRatio, position.y / _ptmRatio), _body->GetAngle());
}

const engine::Vec2& PhysicsSprite::getPosition() const {
    if (!_body) return Sprite::getPosition();
    const b2Vec2& p = _body->GetPosition();
    // The result is a reference to this one member, so the next read overwrites it; copy it to
    // compare two positions.
    _bodyPosition = engine::Vec2(p.x * _ptmRatio, p.y * _ptmRatio);
    return _bodyPosition;
}

void PhysicsSprite::setRotation(float degrees) {
    if (!_body) {
        Sprite::setRotation(degrees);
        return;
    }
    // The sign turns clockwise degrees into counter-clockwise radians: 90 becomes about -1.571.
    _body->SetTransform(_body->GetPosition(), -degrees / kDegreesPerRadian);
}

float PhysicsSprite::getRotation() const {
    if (!_body) return Sprite::getRotation();
    return -_body->GetAngle() * kDegreesPerRadian;
}
