/*
 * Gives a menu entry its callback, its enabled and selected state and its touch area. Menu asks
 * hitTest whether a touch lies on the item and calls activate when the press is completed; a
 * disabled item, or one without a callback, ignores that call.
 */
#include "engine/MenuItem.h"

#include "engine/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() { return MenuItem::initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this item from the tree, and replace itself: both are kept alive.
    RefPtr<MenuItem> self(this);
    const MenuCallback callback = _callback;
    callback(this);
}

bool MenuItem::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // The point is brought into the item's own space, so the plain unscaled size suffices even for
    // a scaled or rotated item.
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
