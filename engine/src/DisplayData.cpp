/*
 * Creates display records and fills in their type and name, accepting any name: DisplayFactory
 * checks the text later.
 */
#include "engine/DisplayData.h"

namespace engine {

DisplayData* DisplayData::create(DisplayType type, const std::string& displayName) {
    return createObject<DisplayData>(type, displayName);
}

bool DisplayData::init(DisplayType type, const std::string& name) {
    displayType = type;
    displayName = name;
    return true;
}

}  // namespace engine
