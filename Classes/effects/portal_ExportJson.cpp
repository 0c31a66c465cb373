/*
 * Describes a looping portal as armature data and gives it to the shared registration. One helper
 * builds the motion that both movements have in common, and a second extends that result with
 * tracks for three more bones. The recipe then joins both movements with the bone tree and the
 * texture records, all matched by name.
 */
#include "effects/portal_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

using engine::BoneColor;
using engine::DisplayType;

namespace {

using B = ArmatureDataBuilder;

// The particle file name the exported data carries for both particle displays. It is not text,
// so those displays show nothing.
const std::string kParticleFile("\x28\xEE\xDC\x08", 4);

Movement floating(const char* name) {
    Movement movement;
    movement.name = name;
    // The last key, at frame 30, repeats frame 0 in each track with several keys, so the loop
    // closes without a jump.
    movement.duration = 31;
    // Two thirds of normal speed: 31 frames last as long as 46.5 would at full speed.
    movement.speedScale = 0.666667f;
    movement.loop = true;
    const engine::BoneTransform rest = B::at(0, 0);
    // Only the base moves, by 20 units and back; bones parented to it are carried along, so their
    // own tracks need no such offset.
    movement.bones = {
        {"base", {{0, 5, rest}, {15, 5, B::at(0, 20)}, {30, 0, rest}}},
        {"fire",
         {{0, 0, rest, BoneColor::of(200, 255, 255, 255)},
          {15, 0, rest, BoneColor::of(150, 255, 255, 255)},
          {30, 0, rest, BoneColor::of(200, 255, 255, 255)}}},
        {"particle_space", {{0, 0, rest}}},
        {"Layer1", {{0, 0, rest}}},
        {"Layer7", {{0, 0, rest}}},
    };
    return movement;
}

// Works on its own copy of the shared motion, so the added tracks do not reach "Appearance".
Movement living() {
    Movement movement = floating("Living");
    const BoneColor shown = BoneColor::of(255, 255, 255, 255);
    const BoneColor faded = BoneColor::of(90, 255, 255, 255);
    const BoneColor gone = BoneColor::of(0, 255, 255, 255);
    movement.bones.push_back({"purple ring",
                              {{0, 0, B::at(0, 0), shown}, {15, 0, B::at(0, 0, 1.2f, 0.9f), faded},
                               {30, 0, B::at(0, 0), shown}}});
    movement.bones.push_back({"Layer2_Copy4",
                              {{0, 0, B::at(0, 0), shown}, {15, 0, B::at(0, 0, 1.3f, 1.1f), faded},
                               {30, 0, B::at(0, 0), shown}}});
    // Grows from zero scale to full size by frame 25, then shrinks and fades out by 30. The jump
    // back to solid at frame 0 is hidden because the scale is zero there too.
    movement.bones.push_back({"spiral",
                              {{0, -1, B::at(0, 0, 0, 0), shown}, {25, 0, B::at(0, 0), shown},
                               {30, 0, B::at(0, 0, 0, 0), gone}}});
    return movement;
}

ArmatureRecipe describe() {
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    // An empty parent marks a root. Child positions are relative to the parent: the ring's (0, 40)
    // on the base comes to about (-476.9, 920.5).
    recipe.bones = {
        {"base", "", 5, B::at(-476.9335f, 880.50665f), {{"space portal floor.png"}}},
        {"purple ring", "base", 8, B::at(0, 40), {{"purrple ring.png"}}},
        {"particle_space", "base", 7, B::at(0, 60, 1.2f, 1.2f), {{kParticleFile, DisplayType::Particle}}},
        {"spiral", "base", 6, B::at(0, 20), {{"floor spiral.png"}}},
        {"fire", "base", 4, B::at(0, -90, 0.8f, 0.6f), {{"lavyan fire.png"}}},
        {"Layer1", "", 1, B::at(0, 0, 1.5f, 1.5f), {{"snowy space portal .png"}}},
        {"Layer7", "Layer1", 3, B::at(0, 30), {{kParticleFile, DisplayType::Particle}}},
        {"Layer2_Copy4", "Layer1", 2, B::at(0, 10, 0.5f, 1),
         {{"white ringpng.png", DisplayType::Sprite, B::at(3.5555599f, -1.5999968f)}}},
    };
    recipe.movements = {floating("Appearance"), living()};
    // Each name must equal a sprite name above without .png, odd spelling and trailing space
    // included.
    recipe.textures = {
        {"snowy space portal ", 527, 172, 0.5f, 0.5f}, {"white ringpng", 550, 203, 0.5f, 0.5f},
        {"lavyan fire", 331, 500, 0.5f, 0.5f},         {"space portal floor", 493, 269, 0.5f, 0.5f},
        {"floor spiral", 380, 138, 0.5f, 0.5f},        {"purrple ring", 550, 178, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_portal_ExportJson() { ArmatureDataBuilder::registerOnce("portal", describe); }
