/*
 * Copies the followed node's position to the target at each step, ignoring the elapsed time;
 * create returns null for a null node.
 */
#include "engine/Follow.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

Follow* Follow::create(Node* followed) {
    ENGINE_CHECK(followed, "follow of a null node");
    if (!followed) return nullptr;
    auto* follow = new Follow(followed);
    follow->autorelease();
    return follow;
}

Follow::Follow(Node* followed) : _followed(followed) {}

void Follow::step(float) { getTarget()->setPosition(_followed->getPosition()); }

}  // namespace engine
