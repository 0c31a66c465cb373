/*
 * Creates HttpRequest objects through the shared createObject helper.
 */
#include "engine/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() { return createObject<HttpRequest>(); }

}  // namespace engine
