#pragma once
#include "engine/FadeTo.h"

namespace engine {

// Fades the target out to opacity 0 from its opacity when the action starts.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
