#pragma once
#include "engine/TransitionScene.h"

namespace engine {

// The incoming scene moves in from the right edge over the outgoing one.
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float duration, Scene* incoming);

protected:
    void onEnter() override;
    void onProgress(float t) override;
};

}  // namespace engine
