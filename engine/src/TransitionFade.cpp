#include "engine/TransitionFade.h"

#include "engine/Director.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    return createObject<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::init(float duration, Scene* incoming, const Color3B& color) {
    _color = color;
    return TransitionScene::init(duration, incoming);
}

void TransitionFade::onEnter() {
    if (!_overlay) {
        _overlay = Node::create();
        _overlay->setContentSize(Director::getInstance()->getWinSize());
        _overlay->setColor(_color);
        addChild(_overlay, 1);
    }
    TransitionScene::onEnter();
}

void TransitionFade::onProgress(float t) {
    // Up to full colour over the first half, then away again, with the incoming scene shown.
    const bool firstHalf = t < 0.5f;
    if (getOutScene()) getOutScene()->setVisible(firstHalf);
    getInScene()->setVisible(!firstHalf);
    const float amount = firstHalf ? t * 2.f : (1.f - t) * 2.f;
    _overlay->setOpacity(static_cast<uint8_t>(amount * 255.f + 0.5f));
}

}  // namespace engine
