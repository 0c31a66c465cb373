/*
 * Pushes the outgoing scene up while the incoming one follows from below: at height 320 and t =
 * 0.25 they stand at y = 80 and y = -240.
 */
#include "engine/TransitionSlideInB.h"

#include "engine/Director.h"

namespace engine {

TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* incoming) {
    return createObject<TransitionSlideInB>(duration, incoming);
}

void TransitionSlideInB::onEnter() {
    getInScene()->setPosition(0.f, -Director::getInstance()->getWinSize().height);
    TransitionScene::onEnter();
}

void TransitionSlideInB::onProgress(float t) {
    const float height = Director::getInstance()->getWinSize().height;
    getInScene()->setPosition(0.f, -height * (1.f - t));
    // Moves in step with the incoming scene, so their edges stay joined.
    if (getOutScene()) getOutScene()->setPosition(0.f, height * t);
}

}  // namespace engine
