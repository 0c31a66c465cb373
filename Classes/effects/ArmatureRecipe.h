#pragma once
// Plain descriptions of skeletal-animation data built in code, turned into the engine's records
// by ArmatureDataBuilder. Every field left out keeps the engine's default.
#include <string>
#include <utility>
#include <vector>

#include "engine/BoneColor.h"
#include "engine/BoneTransform.h"
#include "engine/DisplayData.h"

struct DisplaySpec {
    DisplaySpec(std::string name_, engine::DisplayType type_ = engine::DisplayType::Sprite,
                engine::BoneTransform skin_ = {})
        : name(std::move(name_)), type(type_), skin(skin_) {}

    std::string name;
    engine::DisplayType type = engine::DisplayType::Sprite;
    engine::BoneTransform skin;
};

struct BoneSpec {
    std::string name;
    std::string parent;
    int zOrder = 0;
    engine::BoneTransform transform;
    std::vector<DisplaySpec> displays;
};

struct FrameSpec {
    FrameSpec(int frameIndex_, int easing_, engine::BoneTransform transform_, engine::BoneColor color_ = {},
              int displayIndex_ = 0)
        : frameIndex(frameIndex_), easing(easing_), transform(transform_), color(color_), displayIndex(displayIndex_) {}

    int frameIndex = 0;
    int easing = 0;
    engine::BoneTransform transform;
    engine::BoneColor color;
    int displayIndex = 0;
};

struct MovementBoneSpec {
    MovementBoneSpec(std::string bone_, std::vector<FrameSpec> frames_, std::string sharedFrom_ = {})
        : bone(std::move(bone_)), frames(std::move(frames_)), sharedFrom(std::move(sharedFrom_)) {}

    std::string bone;
    std::vector<FrameSpec> frames;
    // When set, the bone's record of that earlier movement serves this one too (frames unused).
    std::string sharedFrom;
};

struct MovementSpec {
    std::string name;
    int duration = 0;
    float speedScale = 1.f;
    int blendIn = 0;
    int tweenFrames = 0;
    bool loop = false;
    int easing = 0;
    std::vector<MovementBoneSpec> bones;
};

struct TextureSpec {
    std::string name;
    float width = 0.f;
    float height = 0.f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

struct ArmatureRecipe {
    std::string name;
    float dataVersion = 0.f;
    std::vector<BoneSpec> bones;
    std::vector<MovementSpec> movements;
    std::vector<TextureSpec> textures;
};
