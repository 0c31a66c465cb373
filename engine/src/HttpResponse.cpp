/*
 * Pairs a transfer result with the request it answers; the result is moved along rather than
 * copied.
 */
#include "engine/HttpResponse.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request, Result result) {
    return createObject<HttpResponse>(request, std::move(result));
}

bool HttpResponse::init(HttpRequest* request, Result result) {
    _request = request;
    _result = std::move(result);
    return true;
}

}  // namespace engine
