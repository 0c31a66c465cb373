/*
 * Creates an autoreleased action from nothing but a duration.
 */
#include "engine/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime(duration);
    delay->autorelease();
    return delay;
}

}  // namespace engine
