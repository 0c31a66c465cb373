#include "engine/TransitionFade.h"

#include "engine/Director.h"
#include "engine/LayerColor.h"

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
        // A colour layer over both scenes, so that a renderer shows the fade.
        const Size size = Director::getInstance()->getWinSize();
        _overlay = LayerColor::create(Color4B(_color.r, _color.g, _color.b, 0), size.width, size.height);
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
