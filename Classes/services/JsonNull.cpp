/*
 * Makes JsonNull objects through the engine's createObject template.
 */
#include "services/JsonNull.h"

JsonNull* JsonNull::create() { return engine::createObject<JsonNull>(); }
