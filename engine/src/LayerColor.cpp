/*
 * Sets up a layer that carries a color and a size. The RGB part of the color goes to the node
 * color and the alpha part to the opacity, so the two can change apart later. Both shorter init
 * forms end in the three-argument initWithColor, with the window size standing in where no size is
 * given.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"

namespace engine {
namespace {

// Runs init on a fresh object: success hands out an autoreleased layer, failure deletes it and
// gives null.
template <typename Init>
LayerColor* make(Init init) {
    auto* layer = new LayerColor();
    if (init(layer)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

}  // namespace

LayerColor* LayerColor::create() { return createObject<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    return make([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return make([&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() { return LayerColor::initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size window = Director::getInstance()->getWinSize();
    return LayerColor::initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

}  // namespace engine
