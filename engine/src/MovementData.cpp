/*
 * Collects the bone tracks of one movement and finds them by bone name. A track is filed under the
 * name it has when added, so the name must be set first; a second track of the same name is
 * refused with a warning.
 */
#include "engine/MovementData.h"

#include "engine/Log.h"

namespace engine {

MovementData* MovementData::create() { return createObject<MovementData>(); }

void MovementData::addMovementBoneData(MovementBoneData* bone) {
    ENGINE_CHECK(bone, "addMovementBoneData of null");
    if (!bone) return;
    if (_byName.count(bone->name)) {
        log(LogLevel::Warning, "armature", "movement '%s' animates bone '%s' twice: the first is kept",
            name.c_str(), bone->name.c_str());
        return;
    }
    _bones.emplace_back(bone);
    _byName.emplace(bone->name, bone);
}

MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) const {
    auto it = _byName.find(boneName);
    return it == _byName.end() ? nullptr : it->second;
}

}  // namespace engine
