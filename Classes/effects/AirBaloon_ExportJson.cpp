/*
 * Describes the balloon animation as plain data and hands it to the shared builder under one name.
 * The describing function is passed uncalled, so a repeated registration builds nothing. The
 * basket hangs on the balloon and the bear on the basket, so both follow the climb without keys
 * for it.
 */
#include "effects/AirBaloon_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

namespace {

using B = ArmatureDataBuilder;

Movement rise() {
    Movement movement;
    movement.name = "AirBaloon";
    movement.duration = 241;
    // The balloon climbs the sky, swaying; the clouds drift the other way.
    std::vector<KeyFrame> climb;
    // Seven keys, at frames 0, 40 and so on to 240, the last frame of a duration of 241. The
    // height goes from -400 to 440 (-400 + 3.5 * 240), and the opposite skews make a plain tilt
    // that changes side at each key.
    for (int frame = 0; frame <= 240; frame += 40) {
        const float sway = (frame / 40) % 2 ? 0.06f : -0.06f;
        climb.emplace_back(frame, 3, B::at(0, -400.f + 3.5f * static_cast<float>(frame), sway, -sway, 1, 1));
    }
    movement.bones = {
        {"sky", {{0, 0, B::at(0, 0)}}},
        {"clouds", {{0, 0, B::at(0, 0)}, {240, 0, B::at(-160, 0)}}},
        {"baloon", climb},
        {"basket", {{0, 0, B::at(0, 0)}}},
        {"bear", {{0, 3, B::at(0, 0)}, {60, 3, B::turned(0, 4, 0.1f)}, {120, 3, B::at(0, 0)}, {240, 0, B::at(0, 0)}}},
    };
    return movement;
}

ArmatureRecipe describe() {
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    recipe.bones = {
        {"sky", "", 1, B::at(400, 0), {{"AirBaloon_sky.png"}}},
        {"clouds", "sky", 2, B::at(0, -200), {{"AirBaloon_clouds.png"}}},
        {"baloon", "", 3, B::at(400, -6), {{"AirBaloon_baloon.png"}}},
        {"basket", "baloon", 4, B::at(0, -190), {{"AirBaloon_basket.png"}}},
        {"bear", "basket", 5, B::at(0, 30), {{"AirBaloon_bear.png"}}},
    };
    recipe.movements = {rise()};
    recipe.textures = {
        {"AirBaloon_sky", 800, 1300, 0.5f, 0.5f},  {"AirBaloon_clouds", 700, 260, 0.5f, 0.5f},
        {"AirBaloon_baloon", 260, 320, 0.5f, 0.5f}, {"AirBaloon_basket", 120, 90, 0.5f, 0.5f},
        {"AirBaloon_bear", 90, 110, 0.5f, 0.f},
    };
    return recipe;
}

}  // namespace

void Append_AirBaloon_ExportJson() { ArmatureDataBuilder::registerOnce("AirBaloon", describe); }
