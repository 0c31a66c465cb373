#pragma once
// A touchable entry of a Menu. The menu selects it when a touch begins on it, unselects it when the
// touch leaves or ends, and activates it when the touch ends on it.
#include <functional>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

using MenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    // An item without picture or action (a touch area, or a holder of other nodes).
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);

    bool init() override;
    virtual bool initWithCallback(const MenuCallback& callback);

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    // Calls the callback with this item, when enabled.
    virtual void activate();
    void setCallback(const MenuCallback& callback) { _callback = callback; }

    // Whether a window point falls inside the content, (0, 0, width, height) in node space.
    bool hitTest(const Vec2& worldPoint) const;

private:
    MenuCallback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace engine
