#pragma once
// What a movement gives a bone at one moment: the key-frame transform on top of the bone's own,
// the colour and the display shown. The default leaves the bone as it rests.
#include "engine/BoneColor.h"
#include "engine/BoneTransform.h"

namespace engine {

struct TweenValues {
    BoneTransform transform;
    BoneColor color;
    int displayIndex = 0;
};

}  // namespace engine
