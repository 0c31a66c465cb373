/*
 * Pushes the outgoing scene left while the incoming one follows from the right: at width 480 and t
 * = 0.25 they stand at x = -120 and x = 360.
 */
#include "engine/TransitionSlideInR.h"

#include "engine/Director.h"

namespace engine {

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* incoming) {
    return createObject<TransitionSlideInR>(duration, incoming);
}

void TransitionSlideInR::onEnter() {
    getInScene()->setPosition(Director::getInstance()->getWinSize().width, 0.f);
    TransitionScene::onEnter();
}

void TransitionSlideInR::onProgress(float t) {
    const float width = Director::getInstance()->getWinSize().width;
    getInScene()->setPosition(width * (1.f - t), 0.f);
    // Stays one width from the incoming scene, so no gap opens between them.
    if (getOutScene()) getOutScene()->setPosition(-width * t, 0.f);
}

}  // namespace engine
