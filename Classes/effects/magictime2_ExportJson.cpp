/*
 * Describes one banner animation as plain data and gives it to the shared armature registration.
 * The recipe has three parts joined by name: bones with their rest poses and sprites, one movement
 * with key frames for those same bones, and texture records with image sizes and pivots. A renamed
 * bone or image has to change in each part that mentions it.
 */
#include "effects/magictime2_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

using engine::BoneColor;

namespace {

ArmatureRecipe describe() {
    // Takes all six values, so the key frames below spell out skew and scale even where they are
    // neutral.
    const auto at = [](float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
        return ArmatureDataBuilder::at(x, y, skewX, skewY, scaleX, scaleY);
    };
    const auto sprite = [](const char* name) { return std::vector<BoneDisplay>{{name}}; };
    // The first value is the alpha, so these three differ only in how solid the white tint is.
    const BoneColor clear = BoneColor::of(0, 255, 255, 255);
    const BoneColor faint = BoneColor::of(2, 255, 255, 255);
    const BoneColor opaque = BoneColor::of(255, 255, 255, 255);
    const BoneColor none;
    // Half a turn in radians. Equal and opposite skews rotate a bone without shearing it: 0.296706
    // is 17 degrees, and the text's closing 17.453293 is 1000 degrees, nearly three full turns.
    constexpr float kTurn = 3.141593f;

    ArmatureRecipe recipe;
    recipe.dataVersion = 1.6f;
    recipe.bones = {
        {"wand", "", 5, ArmatureDataBuilder::at(-45.25f, -129.5f), sprite("magictime_wand.png")},
        {"text", "", 4, ArmatureDataBuilder::at(-148.25f, 8.5f), sprite("magictime_text.png")},
        {"magic", "", 3, ArmatureDataBuilder::at(-205.71405f, 228.5712f), sprite("magictime_magic.png")},
        {"hat", "", 2, ArmatureDataBuilder::at(122.75f, -3.5f), sprite("magictime_hat.png")},
        {"bg", "", 1, ArmatureDataBuilder::at(-57.25f, 42.5f), sprite("magictime_bg.png")},
    };

    Movement banner;
    banner.name = "Animation1";
    // Key frames run from 0 to 135, which makes 136 frames; a later last key needs a larger
    // duration.
    banner.duration = 136;
    // Positions here are offsets from the rest poses above, so (0, 0) means at rest. Every track
    // has a key at frame 0 and ends clear at frame 135. The magic sprite is still clear at frame
    // 78, is opaque at 84 at about a twentieth of its size, and reaches full size at 90.
    banner.bones = {
        {"wand",
         {{0, 0, at(34, 2, 0, 0, 1, 1), clear},
          {20, 8, at(71.142815f, -246.99994f, kTurn, -kTurn, 1, 1), clear},
          {35, 0, at(0, 0, 0, 0, 1, 1), none},
          {65, 0, at(0, 0, 0, 0, 1, 1), none},
          {66, 7, at(0, 0, 0, 0, 1, 1), none},
          {75, 5, at(51.428513f, -2.85714f, 0.296706f, -0.296706f, 1, 1), none},
          {85, 0, at(0, 0, 0, 0, 1, 1), none},
          {90, 0, at(0, 0, 0, 0, 1, 1), none},
          {105, 0, at(0, 0, 0, 0, 1, 1), none},
          {135, 0, at(-451.428f, -119.999855f, kTurn, -kTurn, 1, 1), clear}}},
        {"text",
         {{0, 0, at(0, 0, 0, 0, 1, 1), clear},
          {20, 8, at(0, 0, 0, 0, 1, 1), clear},
          {35, 0, at(-7, -8, 0, 0, 0.97f, 0.97f), none},
          {90, 0, at(0, 0, 0, 0, 1, 1), none},
          {105, 19, at(0, 0, 0, 0, 1.03f, 1.03f), none},
          {135, 0, at(0, 0, 17.453293f, -17.453293f, 0.2f, 0.2f), clear}}},
        {"magic",
         {{0, 0, at(0, 0, 0, 0, 1, 1), faint},
          {35, 0, at(0, 0, 0, 0, 1, 1), clear},
          {65, 0, at(0, 0, 0, 0, 1, 1), clear},
          {78, 0, at(322, -271, 0, 0, 1, 1), clear},
          {84, 26, at(321.45447f, -271.1168f, 0, 0, 0.04348f, 0.055024f), opaque},
          {90, 0, at(319.99973f, -271.42825f, 0, 0, 1, 1), opaque},
          {105, 0, at(319.99973f, -271.42825f, 0, 0, 1, 1), opaque},
          {108, 0, at(319.99973f, -271.42825f, 0, 0, 1, 1), clear},
          {135, 0, at(317.14258f, -271.42825f, kTurn, -kTurn, -0.012163f, -0.012163f), clear}}},
        {"hat",
         {{0, 0, at(0, 0, 0, 0, 1, 1), clear},
          {20, 8, at(394.9997f, -14.285698f, kTurn, -kTurn, 1, 1), clear},
          {35, 0, at(0, 0, 0, 0, 0.95f, 0.95f), none},
          {90, 0, at(0, 0, 0, 0, 1, 1), none},
          {105, 0, at(0, 0, 0, 0, 1.03f, 1.03f), none},
          {135, 0, at(759.999f, 482.85657f, kTurn, -kTurn, 1, 1), clear}}},
        {"bg",
         {{0, 8, at(557.2851f, 19.999973f, 1.151917f, -1.151917f, 1, 1), clear},
          {25, 0, at(0, 0, 0, 0, 1, 1), none},
          {26, 0, at(0, 0, 0, 0, 1, 1), none},
          {105, 0, at(0, 0, 0, 0, 1.05f, 1.05f), none},
          {135, 0, at(0, 0, 0, 0, 1, 1), clear}}},
    };
    // Copies the banner, so it must be complete by this point.
    recipe.movements = {banner};

    // Names drop the .png that the sprites carry. The magic image has its pivot near one edge,
    // about 359 by 17 pixels in, so it scales out of that point and not its centre.
    recipe.textures = {
        {"magictime_bg", 687, 633, 0.5f, 0.5f},
        {"magictime_hat", 179, 306, 0.5f, 0.5f},
        {"magictime_magic", 529, 569, 0.679017f, 0.029877f},
        {"magictime_text", 430, 311, 0.5f, 0.5f},
        {"magictime_wand", 151, 86, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_magictime2_ExportJson() { ArmatureDataBuilder::registerOnce("magictime2", describe); }
