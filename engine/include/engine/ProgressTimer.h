#pragma once
// Shows part of a sprite: a radial sweep or a bar, by a percentage from 0 to 100. The sprite is
// drawn by the timer, not added as a child; the timer takes its content size.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/PercentageNode.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageNode {
public:
    enum class Type { Radial, Bar };

    // Null (logged) for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return _percentage; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    // Where a radial sweep turns, or a bar grows from, in the sprite's unit space; each axis clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Per axis, 1 when a bar grows along it, 0 when it does not.
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    // The sprite shows the timer's colour and opacity.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::Radial;
    float _percentage = 0.f;
    bool _reverse = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
};

}  // namespace engine
