#pragma once
// Listeners are attached to a node; their priority follows draw order (top-most first).
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Touch;

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

protected:
    EventListener() = default;

private:
    bool _enabled = true;
};

// Claims single touches: onTouchBegan answers whether it takes the touch; only a claimed touch
// brings moved/ended/cancelled, and a swallowing listener hides a claimed touch from those below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    bool _swallow = false;
};

// Receives every touch that no swallowing one-by-one listener took, as a set.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
