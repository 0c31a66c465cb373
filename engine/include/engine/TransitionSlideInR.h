#pragma once
#include "engine/TransitionScene.h"

namespace engine {

// The incoming scene slides in from the right and pushes the outgoing scene out to the left.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* incoming);

protected:
    void onEnter() override;
    void onProgress(float t) override;
};

}  // namespace engine
