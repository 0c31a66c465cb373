#pragma once
// One draw of independent triangles as a node hands it to the renderer. The arrays (per vertex two
// floats of position, two of texture coordinate, four bytes of colour) and the texture are the
// node's own and stay valid only while the node lives unchanged.
#include <cstdint>

#include "engine/BlendFunc.h"
#include "engine/Texture2D.h"

namespace engine {

struct TrianglesCommand {
    Texture2D* texture = nullptr;
    BlendFunc blendFunc;
    const float* positions = nullptr;
    const float* texCoords = nullptr;
    const uint8_t* colors = nullptr;
    int vertexCount = 0;
};

}  // namespace engine
