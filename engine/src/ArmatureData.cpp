/*
 * Keeps bones in the order they were added, beside an index by name that getBoneData searches.
 * addBoneData updates both together, and a refused bone, null or of a repeated name, changes
 * neither.
 */
#include "engine/ArmatureData.h"

#include "engine/Log.h"

namespace engine {

ArmatureData* ArmatureData::create() { return createObject<ArmatureData>(); }

void ArmatureData::addBoneData(BoneData* bone) {
    ENGINE_CHECK(bone, "addBoneData of null");
    if (!bone) return;
    if (_byName.count(bone->name)) {
        log(LogLevel::Warning, "armature", "armature '%s' has bone '%s' twice: the first is kept", name.c_str(),
            bone->name.c_str());
        return;
    }
    _bones.emplace_back(bone);
    _byName.emplace(bone->name, bone);
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
    auto it = _byName.find(boneName);
    return it == _byName.end() ? nullptr : it->second;
}

}  // namespace engine
