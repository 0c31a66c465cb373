#pragma once
#include "engine/TransitionScene.h"

namespace engine {

// The incoming scene moves in from the top edge over the outgoing one.
class TransitionMoveInT : public TransitionScene {
public:
    static TransitionMoveInT* create(float duration, Scene* incoming);

protected:
    void onEnter() override;
    void onProgress(float t) override;
};

}  // namespace engine
