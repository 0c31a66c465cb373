/*
 * Describes one armature as plain tables and hands the describing function to ArmatureDataBuilder
 * under the name NewProject2. The recipe's parts refer to each other by name: movement tracks name
 * bones, bones name their pictures, and each of those pictures has a texture record under the same
 * name without ".png". Renaming a bone or a picture therefore means changing it in each part that
 * uses it.
 */
#include "effects/NewProject2_ExportJson.h"

#include "effects/ArmatureDataBuilder.h"

namespace {

// One swing of a boost picture: out at frame 15 and back by frame 30.
BoneTrack swing(const char* bone, int startEasing, int middleEasing, float from, float middle, float to) {
    // The position stays at 0, 0 in all three keys, so a track made here changes nothing but the
    // angle. Each easing belongs to the key it is listed with, and the last key takes 0 because no
    // key follows it.
    return {bone,
            {{0, startEasing, ArmatureDataBuilder::turned(0, 0, from)},
             {15, middleEasing, ArmatureDataBuilder::turned(0, 0, middle)},
             {30, 0, ArmatureDataBuilder::turned(0, 0, to)}}};
}

ArmatureRecipe describe() {
    using B = ArmatureDataBuilder;
    ArmatureRecipe recipe;
    recipe.dataVersion = 1.201f;
    recipe.bones = {
        {"Layer8", "", 7, B::turned(96.2f, 72, 0.853468f), {{"boost-hd_0005_layer-0.png"}}},
        {"Layer13", "", 6, B::at(101.4f, 50.5f), {{"boost-hd_0000_layer-1.png"}}},
        {"Layer12", "", 5, B::at(110.6f, 31), {{"boost-hd_0001_layer-2.png"}}},
        {"Layer10", "", 4, B::turned(104.8f, 14.2f, 0.277221f), {{"boost-hd_0003_layer-4.png"}}},
        {"Layer11", "", 3, B::at(98.6f, 3.4f), {{"boost-hd_0002_layer-3.png"}}},
        {"Layer9", "", 2, B::turned(107.2f, -4, -0.319664f), {{"boost-hd_0004_layer-5.png"}}},
        {"Layer7", "", 1, B::at(2.600006f, 7.999969f),
         {{"untitled-70001.png"}, {"untitled-70002.png"}, {"untitled-70003.png"}, {"untitled-70004.png"},
          {"untitled-70006.png"}}},
    };

    Movement swinging;
    swinging.name = "Animation3";
    // Frames count from 0, so 31 frames end exactly on the last key of swing, frame 30.
    swinging.duration = 31;
    swinging.loop = true;
    swinging.bones = {
        swing("Layer8", 6, 2, 0.274168f, -1.942721f, 0.228818f),
        swing("Layer13", 0, 3, 0, 0.261799f, 0),
        swing("Layer12", 6, 2, 0, -0.174533f, 0),
        swing("Layer10", 0, 3, 0.052360f, -0.349066f, 0.052360f),
        swing("Layer11", 6, 3, 0, 0.209440f, 0),
        swing("Layer9", 0, 2, -0.087266f, 0.314159f, -0.087266f),
    };
    Movement flipBook;
    flipBook.name = "Animation1";
    flipBook.duration = 3;
    flipBook.loop = true;
    // The last number of a key is an index into Layer7's picture list, counted from 0: 1 shows
    // untitled-70002.png, 3 shows untitled-70004.png and 4 shows untitled-70006.png. Reordering
    // that list changes what is shown here.
    flipBook.bones = {
        {"Layer7", {{1, 0, B::at(0, 0), {}, 1}, {2, 0, B::at(0, 0), {}, 3}, {3, 0, B::at(0, 0), {}, 4}}},
    };
    recipe.movements = {swinging, flipBook};

    // The pictures were exported twice, once with a capital L in their names; both sets are kept.
    recipe.textures = {
        {"boost-hd_0000_Layer-1", 96, 88, 0.5f, 0.5f},      {"boost-hd_0001_Layer-2", 92, 90, 0.5f, 0.5f},
        {"boost-hd_0002_Layer-3", 88, 94, 0.5f, 0.5f},      {"boost-hd_0003_Layer-4", 90, 86, 0.5f, 0.5f},
        {"boost-hd_0004_Layer-5", 94, 92, 0.5f, 0.5f},      {"boost-hd_0005_Layer-0", 98, 96, 0.5f, 0.5f},
        {"boost-hd_0000_layer-1", 96, 88, 0.5f, 0.1f},      {"boost-hd_0001_layer-2", 92, 90, 0.48f, 0.12f},
        {"boost-hd_0002_layer-3", 88, 94, 0.52f, 0.08f},    {"boost-hd_0003_layer-4", 90, 86, 0.5f, 0.14f},
        {"boost-hd_0004_layer-5", 94, 92, 0.46f, 0.1f},     {"boost-hd_0005_layer-0", 98, 96, 0.5f, 0.06f},
        {"untitled-70001", 214, 179, 0.5f, 0.5f},           {"untitled-70002", 214, 179, 0.5f, 0.5f},
        {"untitled-70003", 214, 179, 0.5f, 0.5f},           {"untitled-70004", 214, 179, 0.5f, 0.5f},
        {"untitled-70005", 214, 179, 0.5f, 0.5f},           {"untitled-70006", 214, 179, 0.5f, 0.5f},
    };
    return recipe;
}

}  // namespace

void Append_NewProject2_ExportJson() { ArmatureDataBuilder::registerOnce("NewProject2", describe); }
