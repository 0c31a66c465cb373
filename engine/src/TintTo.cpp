/*
 * Moves a node's colour to a fixed end colour, each channel on its own. startWithTarget must come
 * before update, as it records the colour to start from.
 */
#include "engine/TintTo.h"

#include "Tween.h"
#include "engine/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* tint = new TintTo(duration, color);
    tint->autorelease();
    return tint;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo::TintTo(float duration, const Color3B& color) : _end(color) { initWithDuration(duration); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so the tint begins from the colour the node has by then.
    _start = target->getColor();
}

void TintTo::update(float t) {
    getTarget()->setColor(Color3B(tween::lerpByte(_start.r, _end.r, t), tween::lerpByte(_start.g, _end.g, t),
                                  tween::lerpByte(_start.b, _end.b, t)));
}

}  // namespace engine
