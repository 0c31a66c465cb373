#pragma once
// Size and pivot of one image of an armature. The pivot (fractions of width and height) is the
// point of the image placed on its bone; a record of size 0 x 0 carries no pivot.
#include <string>

#include "engine/Ref.h"

namespace engine {

class TextureData : public Ref {
public:
    // Autoreleased.
    static TextureData* create();
    bool init() { return true; }

    // The image name without its extension.
    std::string name;
    float width = 0.f;
    float height = 0.f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

}  // namespace engine
