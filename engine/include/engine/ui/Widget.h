#pragma once
// The base of every UI widget. A widget is a node with a content size, a touch state and a look
// (bright or dimmed, focused). Touches reach it through the UILayer that hosts it: a touch that
// begins on a visible, enabled, touch-enabled widget is tracked by it until it ends. The touch
// callback gets the sender and the event: 0 began, 1 moved, 2 ended (released on the widget),
// 3 cancelled (released off it, or cancelled).
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {
class Sprite;
class Touch;
}

namespace engine::ui {

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

// Where a picture comes from: an image file or a frame of the sprite-frame cache.
enum class TextureResType { Local = 0, Plist = 1 };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    // A dimmed widget shows its disabled look.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    virtual void setFocused(bool focused);
    bool isFocused() const { return _focused; }
    void setContentSize(const Size& size) override;
    // True (the default): the size follows the picture or text; false keeps the size set.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    // True while a tracked touch is on the widget.
    bool isHighlighted() const { return _highlighted; }

    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    // Whether a window point falls inside (0, 0, width, height) in node space.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether this widget and every ancestor are visible.
    bool isShownOnScreen() const;

    // The node that draws the widget's picture or text (itself for plain widgets).
    virtual Node* getVirtualRenderer() { return this; }

    // A deep copy of the widget and its widget children; plain nodes are not copied.
    Widget* clone() const;

    // Whether this widget takes over a touch that a widget inside it is following (a scroll view
    // once the drag has gone far enough). Asked by the hosting UILayer on every move.
    virtual bool interceptsTouch(Touch*) const { return false; }

    // What the layout reader keeps with a tree it read (on its root), for as long as the tree lives.
    void keepLayoutData(std::shared_ptr<const void> data) { _layoutData = std::move(data); }

    // Called by the hosting UILayer.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

protected:
    // A touch that began on the widget ended on it; sub-classes act before the callback runs.
    virtual void releaseUpEvent() {}
    // The look follows the pressed / normal / dimmed state.
    virtual void onPressStateChanged() {}
    virtual void onFocusChanged() {}
    virtual void onSizeChanged() {}
    // Scales a renderer to cover the content size and centres it.
    void fitRenderer(Node* renderer) const;
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* source);
    // Adds copies of the widget children to the copy; containers with inner nodes choose which.
    virtual void copyClonedChildren(Widget* copy) const;
    static void cloneWidgetsInto(const Node* from, Node* to);
    void setHighlighted(bool highlighted);
    // Shows the named picture on the sprite, texture and rectangle; an empty name hides it.
    static void loadPicture(Sprite* sprite, const std::string& name, TextureResType type);
    void fireTouchEvent(TouchEventType type);

private:
    void copyProperties(const Widget* source);

    bool _enabled = true;
    bool _touchEnabled = false;
    bool _bright = true;
    bool _focused = false;
    bool _highlighted = false;
    bool _ignoreSize = true;
    TouchCallback _touchCallback;
    std::shared_ptr<const void> _layoutData;
};

}  // namespace engine::ui
