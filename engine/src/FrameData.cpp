/*
 * Creates FrameData objects through the shared createObject helper.
 */
#include "engine/FrameData.h"

namespace engine {

FrameData* FrameData::create() { return createObject<FrameData>(); }

}  // namespace engine
