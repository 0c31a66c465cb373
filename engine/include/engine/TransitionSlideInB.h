#pragma once
#include "engine/TransitionScene.h"

namespace engine {

// The incoming scene slides in from the bottom and pushes the outgoing scene out at the top.
class TransitionSlideInB : public TransitionScene {
public:
    static TransitionSlideInB* create(float duration, Scene* incoming);

protected:
    void onEnter() override;
    void onProgress(float t) override;
};

}  // namespace engine
