#pragma once
// One display of a bone: a sprite frame, or a particle system made by the particle display
// factory of the armature data manager. The skin places the display relative to its bone.
#include <string>

#include "engine/BoneTransform.h"
#include "engine/Ref.h"

namespace engine {

enum class DisplayType { Sprite = 0, Armature = 1, Particle = 2 };

class DisplayData : public Ref {
public:
    // Autoreleased.
    static DisplayData* create(DisplayType type, const std::string& displayName);
    bool init(DisplayType type, const std::string& displayName);

    DisplayType displayType = DisplayType::Sprite;
    // A sprite frame name, or a particle file.
    std::string displayName;
    BoneTransform skin;
};

}  // namespace engine
