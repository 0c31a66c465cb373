/*
 * Wraps a bool in an object made through createObject.
 */
#include "engine/Bool.h"

namespace engine {

Bool* Bool::create(bool value) { return createObject<Bool>(value); }

}  // namespace engine
