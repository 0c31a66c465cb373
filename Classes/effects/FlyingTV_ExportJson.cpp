/*
 * Builds the "FlyingTV" data: a television body with two wings and two alternative text panels.
 * Both movements run the same flight, written out once in "FlyLife" and borrowed by "FlyShots",
 * and each keys its own panel. The append function registers the recipe when the name is free.
 */
#include "effects/FlyingTV_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

namespace {

// Three flaps in 60 frames, each 10 up and 10 back. The track starts and ends at rest, so the
// looping movement closes without a jump. The raised wing is also squeezed to 0.8 of its height.
std::vector<KeyFrame> flap(float skewX, float skewY) {
    const auto rest = ArmatureDataBuilder::at(0, 0);
    const auto up = ArmatureDataBuilder::at(0, 0, skewX, skewY, 1, 0.8f);
    return {{0, 0, rest}, {10, 0, up}, {20, 0, rest}, {30, 0, up}, {40, 0, rest}, {50, 0, up}, {60, 0, rest}};
}

// Holds the timing both movements share; the borrowed tracks fit "FlyShots" because its length is
// the same.
Movement fly(const char* name) {
    Movement movement;
    movement.name = name;
    movement.duration = 61;
    movement.speedScale = 1.333333f;
    movement.loop = true;
    return movement;
}

ArmatureRecipe describe() {
    using B = ArmatureDataBuilder;
    const engine::BoneTransform wingSkin = B::at(-3.2f, -1.6f, 0.8f, 0.8f);
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    // "text" and "shots" have the same place, tilt and depth on the body, so one panel stands in
    // for the other.
    recipe.bones = {
        {"base", "", 2, B::at(-0.8f, 1.9360104f), {{"flyinTV.png"}}},
        {"text", "base", 4, B::at(-0.8f, 71.99998f, -0.099493f, 0.099493f, 1, 1), {{"watch_video_life_text.png"}}},
        {"rightwing", "base", 3, B::at(62.4f, -49.6f),
         {{"flyingTV_right.png", engine::DisplayType::Sprite, wingSkin}}},
        {"leftwing", "base", 1, B::at(-56.8f, -56.8f),
         {{"flyingTV_left.png", engine::DisplayType::Sprite, B::at(-9.6f, 3.2f, 0.8f, 0.8f)}}},
        {"shots", "base", 4, B::at(-0.8f, 71.99998f, -0.099493f, 0.099493f, 1, 1), {{"watch_video_shot_text.png"}}},
    };

    Movement life = fly("FlyLife");
    // The right wing's skews are about 95 and -42 degrees, the left wing's about -99 and 44; the
    // opposite signs make the wings beat as near mirror images.
    life.bones = {
        {"text", {{0, 0, B::at(0, 0)}}},
        {"rightwing", flap(1.658063f, -0.733038f)},
        {"base", {{0, 2, B::at(0, 0)}, {20, 2, B::at(-0.8f, 9.6f)}, {60, 0, B::at(0, 0)}}},
        {"leftwing", flap(-1.727876f, 0.767945f)},
    };
    // The wings and the body move as in "FlyLife"; only the panel differs.
    Movement shots = fly("FlyShots");
    shots.bones = {
        {"rightwing", {}, "FlyLife"},
        {"base", {}, "FlyLife"},
        {"leftwing", {}, "FlyLife"},
        {"shots", {{0, 0, B::at(0, 0)}}},
    };
    // "FlyLife" has to come first: sharing looks among the movements added before, and in the
    // reverse order "FlyShots" would lose its wing and body tracks without a report.
    recipe.movements = {life, shots};

    // The wing pivots lie near the inner edges, the right one about 4 of 88 from its left side and
    // the left one about 61 of 70 across, so the wings turn at the body.
    recipe.textures = {
        {"flyinTV", 291, 320, 0.5f, 0.5f},
        {"flyingTV_right", 88, 61, 0.045455f, 0.180328f},
        {"flyingTV_left", 70, 62, 0.871429f, 0.370968f},
        {"watch_video_life_text", 231, 73, 0.5f, 0.5f},
        {"watch_video_shot_text", 231, 73, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_FlyingTV_ExportJson() { ArmatureDataBuilder::registerOnce("FlyingTV", describe); }
