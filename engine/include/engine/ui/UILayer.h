#pragma once
// A layer covering the window that hosts widgets. Its one-by-one touch listener (getTouchListener,
// swallowing by default) claims a touch only when it begins on a visible, enabled, touch-enabled
// widget of the layer (the top-most in draw order); that widget then follows the touch. Any other
// touch is left to what lies below.
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UILayer : public Layer {
public:
    static UILayer* create();
    bool init() override;

    // The widget following the current touch, if any.
    Widget* getTrackedWidget() const { return _tracked.get(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

private:
    Widget* widgetAt(Node* node, const Vec2& location) const;

    RefPtr<Widget> _tracked;
    int _trackedTouch = -1;
};

}  // namespace engine::ui
