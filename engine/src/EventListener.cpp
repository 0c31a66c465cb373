/*
 * Creates the three listener types, each through one shared helper that hands back an autoreleased
 * object, so a caller who wants to keep it must retain it.
 */
#include "engine/EventListener.h"

namespace engine {
namespace {
template <typename T>
T* make() {
    auto* listener = new T();
    listener->autorelease();
    return listener;
}
}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return make<EventListenerTouchOneByOne>(); }
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() { return make<EventListenerTouchAllAtOnce>(); }
EventListenerKeyboard* EventListenerKeyboard::create() { return make<EventListenerKeyboard>(); }

}  // namespace engine
