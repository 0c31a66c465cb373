/*
 * Builds String objects from text through the shared createObject helper.
 */
#include "engine/String.h"

namespace engine {

String* String::create(const std::string& text) { return createObject<String>(text); }

}  // namespace engine
