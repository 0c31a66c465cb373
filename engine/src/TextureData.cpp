/*
 * Builds TextureData objects through createObject, with no arguments to pass.
 */
#include "engine/TextureData.h"

namespace engine {

TextureData* TextureData::create() { return createObject<TextureData>(); }

}  // namespace engine
