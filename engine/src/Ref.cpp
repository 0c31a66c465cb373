#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_CHECK(_referenceCount > 0, "retain of a released object");
    ++_referenceCount;
}

void Ref::release() {
    ENGINE_CHECK(_referenceCount > 0, "release of a released object");
    if (_referenceCount == 0) return;
    if (--_referenceCount == 0) {
        delete this;
    } else if (_referenceCount <= 2) {
        fewReferencesLeft();
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace engine
