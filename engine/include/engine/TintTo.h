#pragma once
#include <cstdint>

#include "engine/ActionInterval.h"
#include "engine/Color.h"

namespace engine {

// Tints the target from its colour when the action starts to `color`, channel by channel.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color);

    Color3B _end;
    Color3B _start;
};

}  // namespace engine
