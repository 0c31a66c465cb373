/*
 * Keeps a touch's start, previous and current locations, all equal until it first moves.
 */
#include "engine/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->_id = id;
    touch->_location = touch->_previous = touch->_start = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    // Saved before the overwrite, or both would hold the new location.
    _previous = _location;
    _location = location;
}

}  // namespace engine
