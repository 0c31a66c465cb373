#include "engine/TransitionMoveInR.h"

#include "engine/Director.h"

namespace engine {

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* incoming) {
    auto* transition = new TransitionMoveInR();
    if (transition->initWithDuration(duration, incoming)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

void TransitionMoveInR::onEnter() {
    getInScene()->setPosition(Director::getInstance()->getWinSize().width, 0.f);
    TransitionScene::onEnter();
}

void TransitionMoveInR::onProgress(float t) {
    getInScene()->setPosition(Director::getInstance()->getWinSize().width * (1.f - t), 0.f);
}

}  // namespace engine
