#pragma once
// One blocking transfer with libcurl, run on the HTTP client's worker thread. It works on plain
// copies of the request, never on the reference-counted request itself.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

struct HttpJob {
    uint64_t id = 0;
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
};

class HttpTransfer {
public:
    // Replies beyond this size are cut off and count as failed transfers.
    static constexpr size_t kMaxResponseBytes = 32u << 20;

    // Whether the URL's scheme is http or https (any letter case); nothing else is ever fetched.
    static bool isAllowedUrl(const std::string& url);
    // Runs the job; returns early, as a failed transfer, once `abort` is raised.
    static HttpResponse::Result perform(const HttpJob& job, const std::atomic<bool>& abort);
};

}  // namespace engine
