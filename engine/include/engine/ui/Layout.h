#pragma once
// A panel: a widget of a set size that holds other widgets, optionally filled with a colour and
// clipping its children to its box.
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backGroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backGroundOpacity; }
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    Color3B _backGroundColor;
    uint8_t _backGroundOpacity = 0;
    bool _clipping = false;
};

}  // namespace engine::ui
