/*
 * Sets its target's position to a fixed point in one immediate step.
 */
#include "engine/Place.h"

#include "engine/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* place = new Place(position);
    place->autorelease();
    return place;
}

void Place::execute() { getTarget()->setPosition(_position); }

}  // namespace engine
