/*
 * Turns a recipe, a plain description, into the engine's records and hands them to the armature
 * data manager. registerOnce() is the way in: it checks the name, has the recipe built and stamps
 * the name on it, then registerRecipe() adds the armature, the animation and the textures in that
 * order. The armature and the animation are stored under the recipe's name, the textures under
 * their own names. The transform helpers below keep the recipes short by filling in neutral skews
 * and scales.
 */
#include "effects/ArmatureDataBuilder.h"

#include "engine/ArmatureDataManager.h"

using namespace engine;

bool ArmatureDataBuilder::registerOnce(const std::string& name, const std::function<ArmatureRecipe()>& describe) {
    // Armature data alone decides; animation and texture records under the same name are not
    // looked at. Returning here also spares the cost of building the recipe.
    if (ArmatureDataManager::getInstance()->getArmatureData(name)) return false;
    ArmatureRecipe recipe = describe();
    // The name given here replaces whatever the recipe holds, so describe functions can leave it
    // empty and the name checked is the name registered.
    recipe.name = name;
    registerRecipe(recipe);
    return true;
}

void ArmatureDataBuilder::registerRecipe(const ArmatureRecipe& recipe) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Records are autoreleased: the one reference each is made with goes once its holder has it.
    ArmatureData* armature = ArmatureData::create();
    armature->name = recipe.name;
    armature->dataVersion = recipe.dataVersion;
    for (const SkeletonBone& b : recipe.bones) {
        BoneData* bone = BoneData::create();
        bone->name = b.name;
        // The parent is stored as a name, empty for a root bone. It is not checked against the
        // other bones here, so a misspelt parent passes without notice.
        bone->parentName = b.parent;
        bone->zOrder = b.zOrder;
        bone->transform = b.transform;
        // Displays are added in list order, which is what a key frame's displayIndex counts from
        // 0.
        for (const BoneDisplay& d : b.displays) {
            DisplayData* display = DisplayData::create(d.type, d.name);
            display->skin = d.skin;
            bone->addDisplayData(display);
        }
        armature->addBoneData(bone);
    }
    manager->addArmatureData(recipe.name, armature);

    AnimationData* animation = AnimationData::create();
    animation->name = recipe.name;
    for (const Movement& m : recipe.movements) {
        MovementData* movement = MovementData::create();
        movement->name = m.name;
        movement->duration = m.duration;
        movement->scale = m.speedScale;
        movement->durationTo = m.blendIn;
        movement->durationTween = m.tweenFrames;
        movement->loop = m.loop;
        movement->tweenEasing = m.easing;
        for (const BoneTrack& mb : m.bones) {
            if (!mb.sharedFrom.empty()) {
                // The search covers the movements already added to this animation, so the source
                // must come earlier in the recipe. "FlyShots", for example, takes its wing tracks
                // from "FlyLife", which is listed before it. An unknown movement or bone adds no
                // track and reports nothing.
                const MovementData* earlier = animation->getMovement(mb.sharedFrom);
                if (MovementBoneData* shared = earlier ? earlier->getMovementBoneData(mb.bone) : nullptr) {
                    movement->addMovementBoneData(shared);
                }
                continue;
            }
            MovementBoneData* track = MovementBoneData::create();
            track->name = mb.bone;
            for (const KeyFrame& f : mb.frames) {
                FrameData* frame = FrameData::create();
                frame->frameIndex = f.frameIndex;
                frame->tweenEasing = f.easing;
                frame->transform = f.transform;
                frame->color = f.color;
                frame->displayIndex = f.displayIndex;
                track->addFrameData(frame);
            }
            movement->addMovementBoneData(track);
        }
        // Added once its tracks are complete, which makes it available to the sharedFrom of the
        // movements that follow.
        animation->addMovement(movement);
    }
    manager->addAnimationData(recipe.name, animation);

    for (const TextureRegion& t : recipe.textures) {
        TextureData* texture = TextureData::create();
        texture->name = t.name;
        texture->width = t.width;
        texture->height = t.height;
        texture->pivotX = t.pivotX;
        texture->pivotY = t.pivotY;
        // The key is the texture's own name, not the recipe's, so picture names have to be
        // distinct across armatures as well.
        manager->addTextureData(t.name, texture);
    }
}

BoneTransform ArmatureDataBuilder::at(float x, float y) { return {x, y, 0.f, 0.f, 1.f, 1.f}; }

BoneTransform ArmatureDataBuilder::at(float x, float y, float scaleX, float scaleY) {
    return {x, y, 0.f, 0.f, scaleX, scaleY};
}

BoneTransform ArmatureDataBuilder::at(float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    return {x, y, skewX, skewY, scaleX, scaleY};
}

// With radians 0.1 this gives skew x 0.1 and skew y -0.1; equal and opposite skews turn both axes
// by the same angle, so the picture keeps its shape.
BoneTransform ArmatureDataBuilder::turned(float x, float y, float radians) { return {x, y, radians, -radians, 1.f, 1.f}; }
