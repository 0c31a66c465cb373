#pragma once
// Plain descriptions of skeletal-animation data built in code, turned into the engine's records
// by ArmatureDataBuilder. Every field left out keeps the engine's default.
#include <string>
#include <utility>
#include <vector>

#include "engine/BoneColor.h"
#include "engine/BoneTransform.h"
#include "engine/DisplayData.h"

// One picture (or other display) a bone can show, with its placement on the bone.
struct BoneDisplay {
    BoneDisplay(std::string name_, engine::DisplayType type_ = engine::DisplayType::Sprite,
                engine::BoneTransform skin_ = {})
        : name(std::move(name_)), type(type_), skin(skin_) {}

    std::string name;
    engine::DisplayType type = engine::DisplayType::Sprite;
    engine::BoneTransform skin;
};

// A bone of the armature's skeleton in its rest pose, and the displays it can show.
struct SkeletonBone {
    std::string name;
    std::string parent;
    int zOrder = 0;
    engine::BoneTransform transform;
    std::vector<BoneDisplay> displays;
};

// Where a bone is, how it looks and which display it shows at one frame of a movement.
struct KeyFrame {
    KeyFrame(int frameIndex_, int easing_, engine::BoneTransform transform_, engine::BoneColor color_ = {},
             int displayIndex_ = 0)
        : frameIndex(frameIndex_), easing(easing_), transform(transform_), color(color_), displayIndex(displayIndex_) {}

    int frameIndex = 0;
    int easing = 0;
    engine::BoneTransform transform;
    engine::BoneColor color;
    int displayIndex = 0;
};

// The key frames of one bone in one movement.
struct BoneTrack {
    BoneTrack(std::string bone_, std::vector<KeyFrame> frames_, std::string sharedFrom_ = {})
        : bone(std::move(bone_)), frames(std::move(frames_)), sharedFrom(std::move(sharedFrom_)) {}

    std::string bone;
    std::vector<KeyFrame> frames;
    // When set, the bone's record of that earlier movement serves this one too (frames unused).
    std::string sharedFrom;
};

// A named animation of the armature: its timing and one track per moving bone.
struct Movement {
    std::string name;
    int duration = 0;
    float speedScale = 1.f;
    int blendIn = 0;
    int tweenFrames = 0;
    bool loop = false;
    int easing = 0;
    std::vector<BoneTrack> bones;
};

// A named picture of the armature's sprite sheet, with its size and pivot.
struct TextureRegion {
    std::string name;
    float width = 0.f;
    float height = 0.f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

struct ArmatureRecipe {
    std::string name;
    float dataVersion = 0.f;
    std::vector<SkeletonBone> bones;
    std::vector<Movement> movements;
    std::vector<TextureRegion> textures;
};
