/*
 * Gives widgets their common behaviour: changes of size and state call hooks, touches become
 * highlight changes and callback events, and clone() copies a widget together with its child
 * widgets. Cloning makes a new widget through createCloneInstance, copies the shared properties,
 * lets copySpecialProperties add the rest, and then clones the children.
 */
#include "engine/ui/Widget.h"

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine::ui {

Widget* Widget::create() { return createObject<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setBright(bool bright) {
    // Setting the same value again returns here, so the hook runs on real changes only.
    if (_bright == bright) return;
    _bright = bright;
    onPressStateChanged();
}

void Widget::setFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    onFocusChanged();
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    onSizeChanged();
}

void Widget::fitRenderer(Node* renderer) const {
    const Size& size = getContentSize();
    const Size& own = renderer->getContentSize();
    // A 50 x 20 renderer in a 100 x 10 widget gets the scales 2 and 0.5. A side of zero length
    // keeps scale 1, which avoids a division by zero.
    renderer->setScaleX(own.width > 0.f ? size.width / own.width : 1.f);
    renderer->setScaleY(own.height > 0.f ? size.height / own.height : 1.f);
    renderer->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    // Points on the edges count as inside: in a 100 x 50 widget both (0, 0) and (100, 50) hit.
    return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
}

bool Widget::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    // The callback may drop the last other reference to this widget.
    RefPtr<Widget> keepAlive(this);
    TouchCallback callback = _touchCallback;  // the callback may replace itself
    callback(this, type);
}

bool Widget::onTouchBegan(Touch*) {
    RefPtr<Widget> keepAlive(this);
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keepAlive(this);
    // The highlight follows the touch: it goes off when the touch leaves the widget and on again
    // when it returns.
    setHighlighted(hitTest(touch->getLocation()));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keepAlive(this);
    // Decided before the highlight hook runs. The flags are checked again because a callback may
    // have disabled the widget since the touch began; the touch then ends as Canceled.
    const bool inside = hitTest(touch->getLocation()) && isEnabled() && isTouchEnabled();
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
        fireTouchEvent(TouchEventType::Ended);
    } else {
        fireTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch*) {
    RefPtr<Widget> keepAlive(this);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::loadPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    // An empty name hides the sprite instead of loading anything, and a later non-empty name shows
    // it again.
    if (name.empty()) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    if (type == TextureResType::Plist) {
        sprite->setSpriteFrame(name);
    } else {
        sprite->setTexture(name);
    }
}

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyProperties(const Widget* source) {
    setName(source->getName());
    setTag(source->getTag());
    setPosition(source->getPosition());
    setAnchorPoint(source->getAnchorPoint());
    setContentSize(source->getContentSize());
    setScaleX(source->getScaleX());
    setScaleY(source->getScaleY());
    setRotation(source->getRotation());
    setLocalZOrder(source->getLocalZOrder());
    setVisible(source->isVisible());
    setOpacity(source->getOpacity());
    setColor(source->getColor());
    // These fields are written directly, so the change hooks don't run for them.
    // copySpecialProperties comes last and finds them already set.
    _enabled = source->_enabled;
    _touchEnabled = source->_touchEnabled;
    _bright = source->_bright;
    _focused = source->_focused;
    _ignoreSize = source->_ignoreSize;
    _touchCallback = source->_touchCallback;
    copySpecialProperties(source);
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copyClonedChildren(copy);
    return copy;
}

void Widget::copyClonedChildren(Widget* copy) const { cloneWidgetsInto(this, copy); }

void Widget::cloneWidgetsInto(const Node* from, Node* to) {
    for (Node* child : from->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // A child that is not a widget is left out of the copy, along with any widgets below it.
        if (!widget) continue;
        if (Widget* childCopy = widget->clone()) to->addChild(childCopy, childCopy->getLocalZOrder());
    }
}

}  // namespace engine::ui
