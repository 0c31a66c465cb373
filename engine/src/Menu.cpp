/*
 * Turns touches into selection and activation of menu items. A touch beginning on a shown, enabled
 * menu tracks the top-most eligible item under it; moving off and back toggles the item's selected
 * state, and lifting over it activates it. One item is tracked at a time, and a tracked item
 * blocks further touches until an end, a cancel, an exit or a passed-on drag clears it.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

// The qualified call stays with this class even if a subclass overrides initWithArray.
bool Menu::init() { return Menu::initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    setCascadeOpacityEnabled(true);
    _enabled = true;
    for (MenuItem* item : items) {
        ENGINE_CHECK(item, "null menu item");
        if (item) addChild(item);
    }
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::setPassesDrags(bool passes) {
    _passesDrags = passes;
    // A swallowed touch would not reach a scroll view behind the menu, so passing drags needs
    // swallowing off.
    setSwallowsTouches(!passes);
}

bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Menu::takesTouchOn(const MenuItem* item, const Vec2& location) const {
    // The parent is checked because a tracked item may have been removed from the menu since the
    // touch began.
    return item->getParent() == this && item->isVisible() && item->isEnabled() && item->hitTest(location);
}

MenuItem* Menu::itemAt(const Vec2& location) const {
    const std::vector<Node*>& children = getChildren();
    // Goes backwards because later children are drawn on top of earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && takesTouchOn(item, location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_trackedItem || !_enabled || !isShown()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    _trackedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_trackedItem) return;
    if (_passesDrags && touch->getLocation().distance(touch->getStartLocation()) > ui::ScrollView::kDragThreshold) {
        // The drag is the scroll view's now.
        RefPtr<MenuItem> item = std::move(_trackedItem);
        if (item->isSelected()) item->unselected();
        return;
    }
    const bool over = takesTouchOn(_trackedItem.get(), touch->getLocation());
    if (over && !_trackedItem->isSelected()) {
        _trackedItem->selected();
    } else if (!over && _trackedItem->isSelected()) {
        _trackedItem->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    // Emptied before the item is called, so a callback that makes the menu exit finds nothing
    // tracked. The local reference keeps the item alive until the function ends.
    RefPtr<MenuItem> item = std::move(_trackedItem);
    if (!item) return;
    if (item->isSelected()) item->unselected();
    if (_enabled && isShown() && takesTouchOn(item.get(), touch->getLocation())) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    RefPtr<MenuItem> item = std::move(_trackedItem);
    if (item && item->isSelected()) item->unselected();
}

// A menu outside the scene gets no Ended from the dispatcher. If the item stayed tracked,
// onTouchBegan would refuse touches after the menu came back.
void Menu::onExit() {
    RefPtr<MenuItem> item = std::move(_trackedItem);
    if (item && item->isSelected()) item->unselected();
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    // Starting at minus one padding cancels the extra one added after the last item. Two items 40
    // high with padding 10 give 90, so y starts at 45 and they are placed at 25 and -25.
    float height = children.empty() ? 0.f : -padding;
    for (const Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.f, y - h / 2.f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    float width = children.empty() ? 0.f : -padding;
    for (const Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    // Works from the left edge rightwards: widths 40 and 60 with padding 10 give 110, so x starts
    // at -55 and the items are placed at -35 and 25.
    float x = -width / 2.f;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.f, 0.f));
        x += w + padding;
    }
}

}  // namespace engine
