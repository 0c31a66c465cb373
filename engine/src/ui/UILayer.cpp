/*
 * Routes touches on a layer to one widget at a time. A beginning touch picks the topmost enabled
 * and touch-enabled widget under it, which then gets the moves and the end or cancel of that touch
 * id, unless an enclosing widget takes over during a move. While one touch is tracked, others are
 * refused.
 */
#include "engine/ui/UILayer.h"

#include "engine/Touch.h"

namespace engine::ui {

UILayer* UILayer::create() { return createObject<UILayer>(); }

bool UILayer::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

Widget* UILayer::widgetAt(Node* node, const Vec2& location) const {
    // A UI layer inside this one handles its own widgets.
    if (!node->isVisible() || (node != this && dynamic_cast<UILayer*>(node))) return nullptr;
    const auto& children = node->getChildren();
    // Children drawn later lie on top, and children lie above their parent.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Widget* found = widgetAt(*it, location)) return found;
    }
    auto* widget = dynamic_cast<Widget*>(node);
    // The children were asked first, so a disabled widget can still contain one that takes the
    // touch.
    if (widget && widget->isEnabled() && widget->isTouchEnabled() && widget->hitTest(location)) return widget;
    return nullptr;
}

bool UILayer::onTouchBegan(Touch* touch, Event*) {
    if (_tracked || !isVisible()) return false;
    // A hidden ancestor hides this layer too, although its own flag still says visible.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    Widget* widget = nullptr;
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend() && !widget; ++it) widget = widgetAt(*it, touch->getLocation());
    if (!widget) return false;
    _tracked = widget;
    _trackedTouch = touch->getId();
    // Keeps the widget alive through its own callback, which may remove it from the tree.
    RefPtr<Widget> keep = _tracked;
    keep->onTouchBegan(touch);
    return true;
}

void UILayer::onTouchMoved(Touch* touch, Event*) {
    if (!_tracked || touch->getId() != _trackedTouch) return;
    RefPtr<Widget> keep = _tracked;
    // An enclosing widget (a scroll view being dragged) may take the touch over.
    for (Node* n = keep->getParent(); n && n != this; n = n->getParent()) {
        auto* outer = dynamic_cast<Widget*>(n);
        if (!outer || !outer->isEnabled() || !outer->isTouchEnabled() || !outer->interceptsTouch(touch)) continue;
        // Recorded before the calls below, so that later events go to the outer widget. It missed
        // the start of the touch, so it gets a began first and then this move.
        _tracked = outer;
        keep->onTouchCancelled(touch);
        RefPtr<Widget> taker(outer);
        taker->onTouchBegan(touch);
        taker->onTouchMoved(touch);
        return;
    }
    keep->onTouchMoved(touch);
}

void UILayer::onTouchEnded(Touch* touch, Event*) {
    if (!_tracked || touch->getId() != _trackedTouch) return;
    RefPtr<Widget> keep = _tracked;
    // Cleared before the call, so that the layer is already free for a new touch while the
    // callback runs.
    _tracked.reset();
    keep->onTouchEnded(touch);
}

void UILayer::onTouchCancelled(Touch* touch, Event*) {
    if (!_tracked || touch->getId() != _trackedTouch) return;
    RefPtr<Widget> keep = _tracked;
    _tracked.reset();
    keep->onTouchCancelled(touch);
}

void UILayer::onExit() {
    _tracked.reset();
    Layer::onExit();
}

}  // namespace engine::ui
