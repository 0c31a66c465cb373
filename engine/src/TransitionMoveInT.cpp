/*
 * Moves the incoming scene in along the y axis: at height 320, y is 320, 160 and 0 for t of 0, 0.5
 * and 1.
 */
#include "engine/TransitionMoveInT.h"

#include "engine/Director.h"

namespace engine {

TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* incoming) {
    return createObject<TransitionMoveInT>(duration, incoming);
}

void TransitionMoveInT::onEnter() {
    // Set before the base class enters the scene, so it enters off screen.
    getInScene()->setPosition(0.f, Director::getInstance()->getWinSize().height);
    TransitionScene::onEnter();
}

void TransitionMoveInT::onProgress(float t) {
    getInScene()->setPosition(0.f, Director::getInstance()->getWinSize().height * (1.f - t));
}

}  // namespace engine
