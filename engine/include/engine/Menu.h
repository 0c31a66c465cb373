#pragma once
// A layer of menu items. It covers the window and starts centred on it, so item positions are
// relative to the window's centre until the menu is moved. It claims (and swallows) a touch only
// when the touch begins on an enabled, visible item while the menu is enabled and it and all its
// ancestors are visible; items are tried top-most first. The claimed item is selected; it is
// unselected while the finger is off it and selected again when it comes back; it is activated
// when the touch ends on it, and only unselected when the touch is cancelled.
// A menu inside a scroll view lets drags through (setPassesDrags): it swallows nothing, so the view
// below sees the touch too, and once the finger has gone past the view's drag threshold from where it
// began, the menu lets its item go unselected and unactivated. A tap stays the item's.
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5.f;

    static Menu* create();
    template <typename... Items>
    static Menu* create(MenuItem* item, Items*... more) {
        return createWithArray({item, more...});
    }
    // Null items are skipped (logged).
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    void setPassesDrags(bool passes);
    bool isPassesDrags() const { return _passesDrags; }

    // Stacks the children about the menu's origin, first child on top (vertically) or on the left.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

private:
    bool isShown() const;
    bool takesTouchOn(const MenuItem* item, const Vec2& location) const;
    MenuItem* itemAt(const Vec2& location) const;

    bool _enabled = true;
    bool _passesDrags = false;
    RefPtr<MenuItem> _trackedItem;
};

}  // namespace engine
