#pragma once
// One key frame of a bone in a movement. Its transform is added to the bone's own (scales
// multiply); the colour applies when used. The display index picks the bone's display from this
// frame on (-1: none).
#include "engine/BoneColor.h"
#include "engine/BoneTransform.h"
#include "engine/Ref.h"

namespace engine {

class FrameData : public Ref {
public:
    // Autoreleased.
    static FrameData* create();
    bool init() { return true; }

    int frameIndex = 0;
    int tweenEasing = 0;
    // Off: the frame's values hold until the next key frame.
    bool isTween = true;
    int displayIndex = 0;
    BoneTransform transform;
    BoneColor color;
};

}  // namespace engine
