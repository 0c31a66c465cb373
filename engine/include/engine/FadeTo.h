#pragma once
#include <cstdint>

#include "engine/ActionInterval.h"

namespace engine {

// Fades the target's own opacity (0..255) from its value when the action starts to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity);

private:
    uint8_t _end;
    uint8_t _start = 0;
};

}  // namespace engine
