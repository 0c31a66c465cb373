#include "engine/AutoreleasePool.h"

#include <algorithm>

#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never dropped: nodes reach it while they are destroyed, even by its own reset.
    return *Singleton<AutoreleasePool>::get([] { return new AutoreleasePool(); });
}

void AutoreleasePool::add(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    pending.swap(_objects);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
