/*
 * Takes the target out of its parent when executed, with the cleanup flag chosen at creation.
 */
#include "engine/RemoveSelf.h"

#include "engine/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* remove = new RemoveSelf(cleanup);
    remove->autorelease();
    return remove;
}

void RemoveSelf::execute() { getTarget()->removeFromParentAndCleanup(_cleanup); }

}  // namespace engine
