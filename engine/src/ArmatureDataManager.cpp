/*
 * Stores armature, animation and texture records by name for lookup elsewhere, as DisplayFactory
 * does for texture pivots. The three kinds live in separate maps, so one name may serve in each.
 * The add and get methods only choose a map: the two templates do the work.
 */
#include "engine/ArmatureDataManager.h"

#include "engine/Log.h"
#include "engine/Singleton.h"

namespace engine {
namespace {
template <typename Record>
bool addRecord(std::map<std::string, RefPtr<Record>>& records, const std::string& name, Record* data) {
    ENGINE_CHECK(data, "armature data manager: null record");
    if (!data) return false;
    // emplace leaves an existing entry alone, so the first record under a name stays and a second
    // one gives false, the same answer as for null.
    return records.emplace(name, data).second;
}

template <typename Record>
Record* findRecord(const std::map<std::string, RefPtr<Record>>& records, const std::string& name) {
    // find rather than operator[], which would insert an empty record for each unknown name.
    auto it = records.find(name);
    return it == records.end() ? nullptr : it->second.get();
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    return Singleton<ArmatureDataManager>::get([] { return new ArmatureDataManager(); });
}

void ArmatureDataManager::resetInstance() { Singleton<ArmatureDataManager>::reset(); }

bool ArmatureDataManager::addArmatureData(const std::string& name, ArmatureData* data) {
    return addRecord(_armatures, name, data);
}

bool ArmatureDataManager::addAnimationData(const std::string& name, AnimationData* data) {
    return addRecord(_animations, name, data);
}

bool ArmatureDataManager::addTextureData(const std::string& name, TextureData* data) {
    return addRecord(_textures, name, data);
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    return findRecord(_armatures, name);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const {
    return findRecord(_animations, name);
}

TextureData* ArmatureDataManager::getTextureData(const std::string& name) const {
    return findRecord(_textures, name);
}

}  // namespace engine
