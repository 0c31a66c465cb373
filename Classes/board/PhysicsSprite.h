#pragma once
// A sprite that takes its position and rotation from a Box2D body while one is set: the body's
// position times the points-per-metre ratio, and its angle (counter-clockwise radians) as a
// clockwise rotation in degrees. Placing the sprite moves the body. The body is not owned.
#include "engine/Sprite.h"

class b2Body;

class PhysicsSprite : public engine::Sprite {
public:
    static constexpr float kDefaultPTMRatio = 32.f;

    // The body moves on its own: the transform is worked out at every ask.
    PhysicsSprite() { workOutTransformAtEveryAsk(); }

    void setB2Body(b2Body* body) { _body = body; }
    b2Body* getB2Body() const { return _body; }
    void setPTMRatio(float ratio) { _ptmRatio = ratio; }
    float getPTMRatio() const { return _ptmRatio; }

    void setPosition(const engine::Vec2& position) override;
    const engine::Vec2& getPosition() const override;
    float getPositionX() const override { return getPosition().x; }
    float getPositionY() const override { return getPosition().y; }
    void setRotation(float degrees) override;
    float getRotation() const override;

private:
    b2Body* _body = nullptr;
    float _ptmRatio = kDefaultPTMRatio;
    // The body's place in points, refreshed by each read.
    mutable engine::Vec2 _bodyPosition;
};
