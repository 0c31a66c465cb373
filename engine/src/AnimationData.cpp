/*
 * Stores movements by name for lookup and keeps their names in the order they were added.
 */
#include "engine/AnimationData.h"

#include "engine/Log.h"

namespace engine {

AnimationData* AnimationData::create() { return createObject<AnimationData>(); }

void AnimationData::addMovement(MovementData* movement) {
    ENGINE_CHECK(movement, "addMovement of null");
    if (!movement) return;
    // emplace leaves an existing entry untouched, and the name is appended after it succeeds, so
    // _names holds no duplicates.
    if (!_movements.emplace(movement->name, movement).second) {
        log(LogLevel::Warning, "armature", "animation '%s' has movement '%s' twice: the first is kept",
            name.c_str(), movement->name.c_str());
        return;
    }
    _names.push_back(movement->name);
}

MovementData* AnimationData::getMovement(const std::string& movementName) const {
    auto it = _movements.find(movementName);
    return it == _movements.end() ? nullptr : it->second.get();
}

}  // namespace engine
