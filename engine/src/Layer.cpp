/*
 * A node of the window's size that passes input events on to its own touch and key methods, which
 * do nothing in this class. It holds at most one touch listener and one keyboard listener, each
 * registered with the dispatcher for this node. Switching touch on or off or changing its mode
 * builds the touch listener anew, while the swallow setting is applied to the live one.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace engine {

Layer* Layer::create() { return createObject<Layer>(); }

Layer::~Layer() {
    // The listener's callbacks hold a raw `this`, so it must be unregistered before the layer is
    // gone.
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener.get());
    if (_keyboardListener) EventDispatcher::getInstance().removeEventListener(_keyboardListener.get());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    rebuildTouchListener();
}

void Layer::setTouchMode(TouchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    // With touch disabled this registers nothing, and the stored mode takes effect once touch is
    // enabled.
    rebuildTouchListener();
}

void Layer::setSwallowsTouches(bool swallow) {
    _swallowsTouches = swallow;
    // The cast gives null both without a listener and in all-at-once mode. The stored value is
    // then used when a one-by-one listener is next built.
    if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(_touchListener.get())) {
        oneByOne->setSwallowTouches(swallow);
    }
}

void Layer::rebuildTouchListener() {
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    // Unregistered before the reference is dropped, while the pointer is still sure to be valid.
    // Leaving the old listener in place would deliver each touch twice.
    if (_touchListener) dispatcher.removeEventListener(_touchListener.get());
    _touchListener.reset();
    // Disabling touch ends here, with no listener left.
    if (!_touchEnabled) return;
    if (_touchMode == TouchMode::OneByOne) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(_swallowsTouches);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // Kept in the member so that the next rebuild or the destructor can unregister it.
        _touchListener = listener;
    } else {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener = listener;
    }
    dispatcher.addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    if (!enabled) {
        if (_keyboardListener) dispatcher.removeEventListener(_keyboardListener.get());
        _keyboardListener.reset();
        return;
    }
    // Enabling twice keeps the first listener, so a key release is not reported twice.
    if (_keyboardListener) return;
    auto* listener = EventListenerKeyboard::create();
    // Only releases are passed on; key presses have no callback here.
    listener->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    _keyboardListener = listener;
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
}

// Returns false, so a touch is not claimed unless a subclass answers otherwise.
bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace engine
