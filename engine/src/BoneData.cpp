/*
 * Creates bone records and appends their displays in order, leaving out null ones.
 */
#include "engine/BoneData.h"

#include "engine/Log.h"

namespace engine {

BoneData* BoneData::create() { return createObject<BoneData>(); }

void BoneData::addDisplayData(DisplayData* display) {
    ENGINE_CHECK(display, "addDisplayData of null");
    if (display) _displays.emplace_back(display);
}

}  // namespace engine
