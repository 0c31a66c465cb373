#pragma once
// A layer filled with one colour. The colour and opacity come from the Color4B; the size is the
// window's unless given.
#include "engine/BlendFunc.h"
#include "engine/Color.h"
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black, the window's size.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }

private:
    BlendFunc _blendFunc = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
