#pragma once
// The bones of one armature, in the order added.
#include <map>
#include <string>
#include <vector>

#include "engine/BoneData.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class ArmatureData : public Ref {
public:
    // Autoreleased.
    static ArmatureData* create();
    bool init() { return true; }

    // A bone name already present keeps its first record (logged); a null record is refused.
    void addBoneData(BoneData* bone);
    // Null when there is no such bone. Names match byte for byte.
    BoneData* getBoneData(const std::string& name) const;
    const std::vector<RefPtr<BoneData>>& getBones() const { return _bones; }

    std::string name;
    float dataVersion = 0.f;

private:
    std::vector<RefPtr<BoneData>> _bones;
    std::map<std::string, BoneData*> _byName;
};

}  // namespace engine
