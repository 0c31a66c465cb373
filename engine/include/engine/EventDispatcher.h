#pragma once
// Delivers input. Events injected by the platform (or a test) are queued and delivered at the start
// of the next frame. Touches go first to one-by-one listeners, then to all-at-once listeners, each
// top-most first in draw order; key releases go to keyboard listeners top-most first until one stops
// them. Only listeners whose node is running take part, and nothing is delivered while a scene
// transition runs. A handler may add or remove listeners and change or free nodes: a listener that
// is removed, disabled or whose node leaves the scene before its turn is not called; one added
// during a delivery takes part from the next event on.
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"

namespace engine {

class EventListener;
class Node;
class Scene;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    static EventDispatcher& getInstance();
    void reset();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);

    void queueTouch(TouchPhase phase, int id, const Vec2& location);
    void queueKeyReleased(KeyCode key);
    // Frame loop: delivers what was queued.
    void dispatchQueued();

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // While input is off, a released key goes to this handler alone (the way out of a locked
    // screen); without one it is dropped. Kept until replaced; reset() clears it.
    void setKeyHandlerWhileDisabled(std::function<void(KeyCode)> handler) { _whileDisabled = std::move(handler); }

private:
    EventDispatcher() = default;
    struct Registration {
        RefPtr<EventListener> listener;
        Node* node;
    };
    struct QueuedInput {
        bool isKey;
        TouchPhase phase;
        int id;
        Vec2 location;
        KeyCode key;
    };
    // The listeners that take part now, top-most first.
    std::vector<Registration> listenersInPriorityOrder();
    // Puts the registrations whose node is in the running scene in order, top-most first.
    void orderRegistrations();
    void forgetOrder();
    bool stillListening(const EventListener* listener) const;
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode key);

    std::vector<Registration> _registrations;
    // The registrations in the running scene, top-most first, as they stood when the tree last
    // changed (Node::getTreeVersion), the running scene was `_orderScene` and no listener had come or
    // gone since: walking the whole scene for each event cost more than the events' handlers.
    std::vector<Registration> _order;
    unsigned long _orderTreeVersion = 0;
    const Scene* _orderScene = nullptr;
    bool _orderStale = true;
    std::vector<QueuedInput> _queue;
    std::unordered_map<int, RefPtr<Touch>> _touches;
    // Per touch id: the one-by-one listeners that claimed it, and whether one swallowed it.
    std::unordered_map<int, std::vector<RefPtr<EventListener>>> _claims;
    std::unordered_map<int, bool> _swallowed;
    bool _enabled = true;
    std::function<void(KeyCode)> _whileDisabled;
};

}  // namespace engine
