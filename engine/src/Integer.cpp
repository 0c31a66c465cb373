/*
 * Creates an Integer from an int by way of `createObject`.
 */
#include "engine/Integer.h"

namespace engine {

Integer* Integer::create(int value) { return createObject<Integer>(value); }

}  // namespace engine
