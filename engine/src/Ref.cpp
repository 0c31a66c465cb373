/*
 * Holds the less frequent paths of reference counting: the last release, which deletes the object,
 * the check on retaining a released one, and the hand-over to the autorelease pool.
 */
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retainOfReleased() { ENGINE_CHECK(_referenceCount > 0, "retain of a released object"); }

void Ref::releaseLast() {
    ENGINE_CHECK(_referenceCount > 0, "release of a released object");
    if (_referenceCount == 0) return;
    // Zeroed before the destructor runs, so coming back here during destruction returns above
    // instead of deleting twice.
    _referenceCount = 0;
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace engine
