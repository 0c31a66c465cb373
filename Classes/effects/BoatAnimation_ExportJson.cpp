/*
 * Describes a boat between a backdrop and a strip of shining water, with one looping movement, and
 * registers it under "BoatAnimation" unless that name is taken.
 */
#include "effects/BoatAnimation_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

namespace {

ArmatureRecipe describe() {
    using B = ArmatureDataBuilder;
    const engine::BoneColor opaque = engine::BoneColor::of(255, 255, 255, 255);
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    recipe.bones = {
        {"WaterShine", "", 3, B::at(-31.2f, -78.47401f), {{"WaterShine.png"}}},
        {"Boat", "", 2, B::at(-18, -74.574005f), {{"Boat.png"}}},
        {"Back", "", 1, B::at(0, 0), {{"Back.png"}}},
    };

    Movement rocking;
    rocking.name = "Animation1";
    rocking.duration = 121;
    rocking.loop = true;
    // The boat tilts from about 3 degrees one way (-0.05236 radians) to 10 degrees the other
    // (0.174533) at frame 60. Its keys at 0 and 120 are equal, so the rocking loops without a
    // jump; keep them equal when changing either.
    rocking.bones = {
        {"WaterShine", {{0, 0, B::at(0, 0)}, {120, 0, B::at(0, 0)}}},
        {"Boat",
         {{0, 3, B::at(0, -1.5f, -0.05236f, 0.05236f, 1, 1)},
          {60, 3, B::at(0, 0, 0.174533f, -0.174533f, 1, 1)},
          {120, 0, B::at(0, -1.5f, -0.05236f, 0.05236f, 1, 1)}}},
        {"Back", {{0, 0, B::at(4.5f, 0), opaque}, {120, 0, B::at(0, 0), opaque}}},
    };
    recipe.movements = {rocking};

    // The boat's pivot is off centre, at about 286 of 501 across and 264 of 607 up, and the
    // rocking turns around that point.
    recipe.textures = {
        {"Back", 1130, 816, 0.5f, 0.5f},
        {"Boat", 501, 607, 0.570858f, 0.434926f},
        {"WaterShine", 391, 89, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_BoatAnimation_ExportJson() { ArmatureDataBuilder::registerOnce("BoatAnimation", describe); }
