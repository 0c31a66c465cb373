/*
 * Queues touch and key input, then delivers it to listeners attached to scene nodes, top-most
 * drawn node first. The registrations are the master list; a sorted copy is cached and rebuilt
 * when they, the node tree or the running scene change. A touch is followed by its id from Began
 * to Ended or Cancelled: one-by-one listeners that accept the Began claim it and get its later
 * phases, then all-at-once listeners follow unless it was swallowed. Handlers may change
 * registrations during delivery, so the loops walk copies and check a listener again before
 * calling it.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"
#include "engine/Touch.h"

namespace engine {

EventDispatcher& EventDispatcher::getInstance() {
    // Never dropped: nodes reach it while they are destroyed, even by its own reset.
    return *Singleton<EventDispatcher>::get([] { return new EventDispatcher(); });
}

// Forgetting the touches as well means that a finger still down is ignored until its next Began,
// because its later phases find no entry.
void EventDispatcher::reset() {
    _registrations.clear();
    _queue.clear();
    _touches.clear();
    _claims.clear();
    _swallowed.clear();
    forgetOrder();
    _enabled = true;
    _whileDisabled = nullptr;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_CHECK(listener && node, "a listener needs a node");
    if (!listener || !node) return;
    // The registration keeps a reference to the listener, while the node's destructor takes the
    // entry out, so an entry does not outlive its node.
    _registrations.push_back({RefPtr<EventListener>(listener), node});
    forgetOrder();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    const auto gone = std::remove_if(_registrations.begin(), _registrations.end(),
                                     [&](const Registration& r) { return r.listener == listener; });
    if (gone == _registrations.end()) return;
    _registrations.erase(gone, _registrations.end());
    forgetOrder();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    // Every node asks as it goes: most have no listener, and the order then still holds.
    const auto gone = std::remove_if(_registrations.begin(), _registrations.end(),
                                     [&](const Registration& r) { return r.node == node; });
    if (gone == _registrations.end()) return;
    _registrations.erase(gone, _registrations.end());
    forgetOrder();
}

void EventDispatcher::queueTouch(TouchPhase phase, int id, const Vec2& location) {
    _queue.push_back({false, phase, id, location, KeyCode::None});
}

void EventDispatcher::queueKeyReleased(KeyCode key) { _queue.push_back({true, TouchPhase::Began, 0, {}, key}); }

void EventDispatcher::dispatchQueued() {
    std::vector<QueuedInput> queue;
    // Input queued by a handler lands in the emptied member and waits for the next call, so this
    // loop cannot grow or have its elements moved while it runs.
    queue.swap(_queue);
    for (const QueuedInput& input : queue) {
        if (input.isKey) {
            dispatchKey(input.key);
        } else {
            dispatchTouch(input.phase, input.id, input.location);
        }
    }
}

namespace {

// Numbers the nodes of a tree in draw order (children below z 0, the node, the other children; the
// last drawn is top-most) and notes the numbers of those asked about.
struct DrawOrderWalk {
    // The keys are the nodes that have listeners; a value stays at its initial marker if the walk
    // does not reach the node.
    std::unordered_map<const Node*, size_t>& asked;
    size_t next = 0;

    // Relies on children sorted by local z, since the first loop stops at the first child not
    // below 0. For a node P with childless A at z -1 and B at z 0, A gets 0, P gets 1 and B gets
    // 2.
    void walk(const Node* node) {
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
        if (auto it = asked.find(node); it != asked.end()) it->second = next;
        ++next;
        for (; i < children.size(); ++i) walk(children[i]);
    }
};

constexpr size_t kNotInTree = static_cast<size_t>(-1);

}  // namespace

void EventDispatcher::forgetOrder() {
    // Dropped now, not at the next event: a listener let go of goes with its captures at once.
    _order.clear();
    _orderStale = true;
}

void EventDispatcher::orderRegistrations() {
    Scene* scene = Director::getInstance()->getRunningScene();
    _order.clear();
    // Noted before the early return below, so that an empty order also counts as current and is
    // not worked out again at the next event.
    _orderScene = scene;
    _orderTreeVersion = Node::getTreeVersion();
    _orderStale = false;
    if (!scene || _registrations.empty()) return;
    std::unordered_map<const Node*, size_t> drawIndex;
    drawIndex.reserve(_registrations.size());
    for (const Registration& r : _registrations) drawIndex.emplace(r.node, kNotInTree);
    DrawOrderWalk{drawIndex}.walk(scene);

    // Sorts pointers into the registrations, which spares reference counting during the sort. The
    // registrations must not change until the entries are copied into the order below.
    std::vector<std::pair<size_t, const Registration*>> ordered;
    ordered.reserve(_registrations.size());
    for (const Registration& r : _registrations) {
        const size_t index = drawIndex[r.node];
        // Nodes outside the running scene keep the marker and are left out; adding them to the
        // tree later changes its version and brings a new pass.
        if (index != kNotInTree) ordered.emplace_back(index, &r);
    }
    // A node's own listeners keep the order they came in.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    _order.reserve(ordered.size());
    for (const auto& entry : ordered) _order.push_back(*entry.second);
}

// Returns a copy because a handler may add or remove a listener, which clears the cached order
// while the caller is still looping over the result.
std::vector<EventDispatcher::Registration> EventDispatcher::listenersInPriorityOrder() {
    if (_orderStale || _orderTreeVersion != Node::getTreeVersion() ||
        _orderScene != Director::getInstance()->getRunningScene()) {
        orderRegistrations();
    }
    // Running and enabled change without the tree: asked at each event.
    std::vector<Registration> result;
    result.reserve(_order.size());
    for (const Registration& r : _order) {
        if (r.node->isRunning() && r.listener->isEnabled()) result.push_back(r);
    }
    return result;
}

bool EventDispatcher::stillListening(const EventListener* listener) const {
    // Asked before each call: an earlier handler may have removed the listener, disabled it, taken
    // its node out of the scene or freed that node (whose destructor removes its listeners).
    for (const Registration& r : _registrations) {
        if (r.listener == listener) return listener->isEnabled() && r.node->isRunning();
    }
    return false;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    if (!_enabled) return;
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        touch = Touch::create(id, location);
        // A Began for an id already tracked starts afresh, with no claims left over from the
        // earlier touch.
        _touches[id] = touch;
        _claims[id].clear();
        _swallowed[id] = false;
    } else {
        auto it = _touches.find(id);
        if (it == _touches.end()) return;  // never began (e.g. began during a transition)
        touch = it->second;
        touch->moveTo(location);
    }

    const std::vector<Registration> listeners = listenersInPriorityOrder();
    Event event;
    if (phase == TouchPhase::Began) {
        for (const Registration& r : listeners) {
            auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(r.listener.get());
            if (!oneByOne || !oneByOne->onTouchBegan || !stillListening(oneByOne)) continue;
            if (oneByOne->onTouchBegan(touch.get(), &event)) {
                _claims[id].push_back(r.listener);
                if (oneByOne->isSwallowTouches()) {
                    // Listeners further down miss this Began and so cannot claim the touch. The
                    // flag outlasts this call and keeps the later phases from the all-at-once
                    // listeners too.
                    _swallowed[id] = true;
                    break;
                }
            }
            if (event.isStopped()) break;
        }
    } else {
        // A copy that holds references: a handler may remove its own listener or reset the
        // dispatcher, and the listener must outlive the call being made on it.
        const std::vector<RefPtr<EventListener>> claims = _claims[id];
        for (const RefPtr<EventListener>& listener : claims) {
            // The static cast holds because a claim is stored only after the dynamic cast to this
            // type succeeded at Began.
            auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener.get());
            if (!stillListening(oneByOne)) continue;
            const auto& handler = phase == TouchPhase::Moved   ? oneByOne->onTouchMoved
                                  : phase == TouchPhase::Ended ? oneByOne->onTouchEnded
                                                               : oneByOne->onTouchCancelled;
            if (handler) handler(touch.get(), &event);
        }
    }

    // Stopping the event in the first pass skips this pass for the current phase, whereas
    // swallowing skips it for the rest of the touch.
    if (!_swallowed[id] && !event.isStopped()) {
        const std::vector<Touch*> set{touch.get()};
        Event allEvent;
        for (const Registration& r : listeners) {
            auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(r.listener.get());
            if (!all || !stillListening(all)) continue;
            const auto& handler = phase == TouchPhase::Began   ? all->onTouchesBegan
                                  : phase == TouchPhase::Moved ? all->onTouchesMoved
                                  : phase == TouchPhase::Ended ? all->onTouchesEnded
                                                               : all->onTouchesCancelled;
            if (handler) handler(set, &allEvent);
            if (allEvent.isStopped()) break;
        }
    }

    // From here the id is unknown again, so stray Moved or Ended input for it is dropped until
    // another Began.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        _touches.erase(id);
        _claims.erase(id);
        _swallowed.erase(id);
    }
}

void EventDispatcher::dispatchKey(KeyCode key) {
    if (!_enabled) {
        // A copy: the handler may replace itself.
        if (std::function<void(KeyCode)> handler = _whileDisabled) handler(key);
        return;
    }
    Event event;
    for (const Registration& r : listenersInPriorityOrder()) {
        auto* keyboard = dynamic_cast<EventListenerKeyboard*>(r.listener.get());
        if (!keyboard || !keyboard->onKeyReleased || !stillListening(keyboard)) continue;
        keyboard->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
