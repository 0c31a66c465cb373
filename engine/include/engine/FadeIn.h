#pragma once
#include "engine/FadeTo.h"

namespace engine {

// Fades the target to full opacity (255) from its opacity when the action starts.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
