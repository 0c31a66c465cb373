#pragma once
// Registers skeletal-animation data described in code with the engine's armature data manager,
// as loading an exported animation file would: the armature, its animation under the same name
// and its texture records. Also the small helpers the descriptions are written with.
#include <functional>
#include <string>

#include "effects/ArmatureRecipe.h"

class ArmatureDataBuilder {
public:
    // Does nothing, without calling `describe`, when armature data `name` is registered already.
    // Returns whether it registered.
    static bool registerOnce(const std::string& name, const std::function<ArmatureRecipe()>& describe);

    // Transforms: an offset; an offset with a scale; a full one.
    static engine::BoneTransform at(float x, float y);
    static engine::BoneTransform at(float x, float y, float scaleX, float scaleY);
    static engine::BoneTransform at(float x, float y, float skewX, float skewY, float scaleX, float scaleY);
    // A plain clockwise rotation by `radians` (skew y = - skew x).
    static engine::BoneTransform turned(float x, float y, float radians);

private:
    static void registerRecipe(const ArmatureRecipe& recipe);
};
