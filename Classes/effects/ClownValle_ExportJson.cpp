/*
 * Describes one skeleton with two movements and registers it through the shared builder, which
 * calls the describing function only while the name is still free. Both movements give a track to
 * each of the four bones. The eyes are a child of the bear, so they travel with it in the walk and
 * need a single key there.
 */
#include "effects/ClownValle_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

namespace {

using B = ArmatureDataBuilder;

Movement blink() {
    Movement movement;
    movement.name = "BearBlink";
    movement.duration = 61;
    const engine::BoneTransform rest = B::at(0, 0);
    // Eyes open (display 0), shut (1) for a few frames, twice.
    movement.bones = {
        {"valley", {{0, 0, rest}}},
        {"tent", {{0, 3, rest}, {30, 3, B::at(0, 0, 1, 1.04f)}, {60, 0, rest}}},
        {"bear", {{0, 0, rest}}},
        {"eyes",
         {{0, 0, rest, {}, 0}, {18, 0, rest, {}, 1}, {22, 0, rest, {}, 0}, {40, 0, rest, {}, 1}, {44, 0, rest, {}, 0}}},
    };
    return movement;
}

Movement walk() {
    Movement movement;
    movement.name = "BearWalck";
    movement.duration = 121;
    const engine::BoneTransform rest = B::at(0, 0);
    // The bear bobs along, a step every 20 frames, into the valley; the tent stays.
    std::vector<KeyFrame> steps;
    // Thirteen keys: x grows by 30 per key up to 360, while y is 14 at frames 10, 30 and so on and
    // back to 0 at 20, 40 and the last.
    for (int frame = 0; frame <= 120; frame += 10) {
        steps.emplace_back(frame, 3, B::at(3.f * static_cast<float>(frame), (frame / 10) % 2 ? 14.f : 0.f));
    }
    movement.bones = {
        {"valley", {{0, 0, rest}}},
        {"tent", {{0, 0, rest}}},
        {"bear", steps},
        {"eyes", {{0, 0, rest, {}, 0}}},
    };
    return movement;
}

ArmatureRecipe describe() {
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    recipe.bones = {
        {"valley", "", 1, B::at(350, 550), {{"ClownValle_valley.png"}}},
        {"tent", "valley", 2, B::at(67, 70), {{"ClownValle_tent.png"}}},
        {"bear", "", 3, B::at(140, 190), {{"ClownValle_bear.png"}}},
        {"eyes", "bear", 4, B::at(0, 160), {{"ClownValle_eyes_open.png"}, {"ClownValle_eyes_shut.png"}}},
    };
    recipe.movements = {blink(), walk()};
    // Tent and bear have their pivot on the bottom edge (y 0), so the tent's 1.04 stretch in the
    // blink grows upwards from the ground.
    recipe.textures = {
        {"ClownValle_valley", 700, 1100, 0.5f, 0.5f},    {"ClownValle_tent", 240, 220, 0.5f, 0.f},
        {"ClownValle_bear", 160, 200, 0.5f, 0.f},       {"ClownValle_eyes_open", 80, 30, 0.5f, 0.5f},
        {"ClownValle_eyes_shut", 80, 30, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_ClownValle_ExportJson() { ArmatureDataBuilder::registerOnce("ClownValle", describe); }
