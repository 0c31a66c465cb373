/*
 * Moves the incoming scene in from the right: at width 480, x is 480, 240 and 0 for t of 0, 0.5
 * and 1.
 */
#include "engine/TransitionMoveInR.h"

#include "engine/Director.h"

namespace engine {

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* incoming) {
    return createObject<TransitionMoveInR>(duration, incoming);
}

void TransitionMoveInR::onEnter() {
    // Set before the base class enters the scene, so it enters off screen.
    getInScene()->setPosition(Director::getInstance()->getWinSize().width, 0.f);
    TransitionScene::onEnter();
}

void TransitionMoveInR::onProgress(float t) {
    getInScene()->setPosition(Director::getInstance()->getWinSize().width * (1.f - t), 0.f);
}

}  // namespace engine
