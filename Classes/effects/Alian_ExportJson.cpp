/*
 * Builds the "AlianAnimation" data: a skeleton rooted in the floor, two movements and the texture
 * records. Small helpers produce the repetitive tracks, appearance() and living() combine them
 * with hand-written keys, and describe() joins everything into one recipe. The append function
 * passes describe() to the builder, which calls it when the name is still free. Tracks refer to
 * bones by name, and keys pick pictures by their position in a bone's display list, so names and
 * list order must stay in step between the movements and the skeleton.
 */
#include "effects/Alian_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

using engine::BoneColor;

namespace {

using B = ArmatureDataBuilder;

// The floor bobs between y 0 and 20 every 20 frames.
BoneTrack bobbingFloor() {
    // Thirteen keys. Frame 20 is 20 / 20 = 1, odd, so the floor is up at y 20 with easing 3; frame
    // 40 is even, so it is down at y 0 with easing 1. The last key, frame 240, is even too, and
    // the floor ends where it began.
    std::vector<KeyFrame> frames;
    for (int frame = 0; frame <= 240; frame += 20) {
        const bool up = (frame / 20) % 2 == 1;
        frames.emplace_back(frame, up ? 3 : 1, B::at(0, up ? 20.f : 0.f));
    }
    return {"floor", frames};
}

// A bulb dims and lights again, each a little out of step with the others.
BoneTrack flickeringBulb(const char* bone, int offset) {
    // The first and last keys are fixed at frames 0 and 240 and do not take the offset, so every
    // bulb starts and ends lit. The shifted keys must stay below 240 to keep the track in order,
    // which limits the offset to less than 80; with the largest one used, 16, the last shifted key
    // is at 176.
    const BoneColor lit = BoneColor::of(255, 255, 255, 255);
    const BoneColor dim = BoneColor::of(120, 255, 240, 200);
    return {bone,
            {{0, 0, B::at(0, 0), lit},
             {40 + offset, 3, B::at(0, 0), dim},
             {80 + offset, 3, B::at(0, 0), lit},
             {120 + offset, 3, B::at(0, 0), dim},
             {160 + offset, 3, B::at(0, 0), lit},
             {240, 0, B::at(0, 0), lit}}};
}

// An arm swings a little while the alien leans.
BoneTrack swingingArm(const char* bone, float reach) {
    // The sign of the reach gives the direction: the left arm gets 0.087266 radians, about 5
    // degrees, and the right arm the same angle negated, so the arms swing as mirror images.
    std::vector<KeyFrame> frames;
    const int keys[] = {0, 30, 60, 90, 120, 150, 180, 240};
    // The bound must match the number of entries in keys. Odd positions take the reach, so the arm
    // is swung out at frames 30, 90, 150 and 240 and at rest at 0, 60, 120 and 180.
    for (size_t i = 0; i < 8; ++i) {
        frames.emplace_back(keys[i], 3, B::turned(0, 0, i % 2 == 1 ? reach : 0.f));
    }
    return {bone, frames};
}

// The floor carries the other bones directly or through the body, so its bobbing moves the whole
// figure and the other tracks add just their own motion on top.
Movement appearance() {
    Movement movement;
    movement.name = "Appearance";
    movement.duration = 241;
    movement.speedScale = 0.666667f;
    const engine::BoneTransform straight = B::at(0, 0);
    // Skew x alone, about 2 degrees, with skew y left at 0: the body shears sideways, unlike
    // turned(), which sets both skews to rotate a bone.
    const engine::BoneTransform lean = B::at(0, 0, 0.034907f, 0, 1, 1);
    std::vector<KeyFrame> fire;
    // Ten keys from frame 0 to 216 stretch the flame between height 1 and 1.1. Frame 216 is 216 /
    // 24 = 9, odd, so the last key is a tall one.
    for (int frame = 0; frame <= 216; frame += 24) fire.emplace_back(frame, 3, B::at(0, 0, 1, (frame / 24) % 2 ? 1.1f : 1.f));
    movement.bones = {
        bobbingFloor(),
        flickeringBulb("lightBolb_Copy4", 0),
        flickeringBulb("lightBolb_Copy5", 4),
        flickeringBulb("lightBolb_Copy6", 8),
        flickeringBulb("lightBolb_Copy7", 12),
        flickeringBulb("lightBolb", 16),
        {"body",
         {{0, 0, straight}, {39, 0, lean}, {60, 0, straight}, {80, 0, lean}, {100, 0, straight},
          {119, 0, lean}, {140, 0, straight}, {160, 0, lean}, {240, 0, straight}}},
        {"fire", fire},
        swingingArm("arm_L", 0.087266f),
        // Two blinks: eyes open (display 0), half shut (1), shut (2), half shut, open.
        {"eyeFace",
         {{0, 0, straight, {}, 0}, {37, 0, straight, {}, 0}, {39, 0, straight, {}, 1}, {42, 0, straight, {}, 2},
          {44, 0, straight, {}, 1}, {46, 0, straight, {}, 0}, {48, 0, straight, {}, 0}, {50, 0, straight, {}, 1},
          {52, 0, straight, {}, 2}, {54, 0, straight, {}, 1}, {55, 0, straight, {}, 0}, {240, 0, straight, {}, 0}}},
        swingingArm("arm_R", -0.087266f),
        // The telescope shrinks away, is replaced by the empty picture, and grows back.
        {"eyeScope",
         {{0, 2, straight, {}, 0}, {20, 0, B::at(0, 0, 0, 0), {}, 0}, {21, 0, B::at(0, 0, 0, 0), {}, 1},
          {133, 0, B::at(0, 0, 0, 0), {}, 1}, {134, 1, B::at(0, 0, 0, 0), {}, 0}, {161, 0, straight, {}, 0},
          {240, 0, straight, {}, 0}}},
    };
    return movement;
}

// The parts start displaced and settle: the body waits 40 below its place until frame 18 and
// arrives at frame 45, together with the arms, while the floor is still growing until frame 70.
// The bulbs have no track in this movement.
Movement living() {
    Movement movement;
    movement.name = "Living";
    movement.duration = 81;
    const engine::BoneTransform rest = B::at(0, 0);
    movement.bones = {
        // The floor springs from below, at no size, to its place.
        {"floor", {{0, 23, B::at(0, -160, 0, 0)}, {70, 0, rest}, {80, 0, rest}}},
        {"body", {{0, 0, B::at(0, -40)}, {18, 26, B::at(0, -40)}, {45, 0, rest}}},
        {"fire", {{0, 0, B::at(0, 0, 0.7f, 0.7f)}, {30, 3, rest}, {55, 3, B::at(0, 0, 1, 1.1f)}, {80, 0, rest}}},
        {"arm_L", {{0, 0, B::turned(0, 0, 0.2f)}, {45, 0, rest}}},
        {"eyeFace", {{0, 0, rest}}},
        {"arm_R", {{0, 0, B::turned(0, 0, -0.2f)}, {45, 0, rest}}},
        {"eyeScope", {{0, 0, rest}}},
    };
    return movement;
}

ArmatureRecipe describe() {
    // The bulbs stand in a row along the rim of the floor, smaller towards the back.
    const auto bulb = [](const char* name, int z, float x, float scale) {
        // With the floor as parent the bulbs follow its bobbing, so their own tracks change colour
        // and not position. The shared y of 150 keeps the row level.
        return SkeletonBone{name, "floor", z, B::at(x, 150.f, scale, scale), {{"LightBolb.png"}}};
    };
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    // The order inside a display list is the index that key frames use. For "eyeFace" 0 is the
    // empty picture, 1 and 2 are EYE1 and EYE2; for "eyeScope" 0 is the telescope and 1 the empty
    // picture. Reordering a list changes what the existing keys show.
    recipe.bones = {
        {"floor", "", 2, B::at(0, 0), {{"alien floor.png"}}},
        bulb("lightBolb_Copy4", 12, -160.f, 0.6f),
        bulb("lightBolb_Copy5", 11, -80.f, 0.7f),
        bulb("lightBolb_Copy6", 10, 0.f, 0.8f),
        bulb("lightBolb_Copy7", 9, 80.f, 0.9f),
        bulb("lightBolb", 8, 160.f, 1.f),
        {"body", "floor", 4, B::at(0, 120), {{"alien body.png"}}},
        {"fire", "floor", 1, B::at(0, -140), {{"alien fire.png", engine::DisplayType::Sprite, B::at(0, 0, 0.7f, 0.7f)}}},
        {"arm_L", "body", 6, B::at(-90, 40), {{"alien hend left.png"}}},
        {"eyeFace", "body", 5, B::at(0, 150), {{"empty.png"}, {"EYE1.png"}, {"EYE2.png"}}},
        {"arm_R", "body", 3, B::at(90, 40), {{"alien hend wright.png"}}},
        {"eyeScope", "arm_L", 7, B::at(-20, 110), {{"EYETELESCOPE.png"}, {"empty.png"}}},
    };
    recipe.movements = {appearance(), living()};
    // Texture names are the display names without ".png". The five bulbs show the same picture and
    // share one record, as do the two bones that use the empty picture.
    recipe.textures = {
        {"alien hend wright", 500, 500, 0.5f, 0.5f}, {"alien fire", 500, 500, 0.5f, 0.5f},
        {"alien floor", 500, 500, 0.5f, 0.5f},       {"alien hend left", 500, 500, 0.5f, 0.5f},
        {"alien body", 255, 500, 0.5f, 0.5f},        {"EYETELESCOPE", 82, 84, 0.5f, 0.5f},
        {"empty", 1, 1, 0.5f, 0.5f},                 {"EYE1", 107, 81, 0.5f, 0.5f},
        {"EYE2", 107, 81, 0.5f, 0.5f},               {"LightBolb", 74, 79, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_Alian_ExportJson() { ArmatureDataBuilder::registerOnce("AlianAnimation", describe); }
