#pragma once
// Blocking transfers with libcurl, run one at a time on the HTTP client's worker thread. They work
// on plain copies of the requests, never on the reference-counted requests themselves.
#include <curl/curl.h>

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
    std::string caFile;  // empty: the system's certificates
};

class HttpTransfer {
public:
    // Replies beyond this size are cut off and count as failed transfers.
    static constexpr size_t kMaxResponseBytes = 32u << 20;

    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Whether the URL's scheme is http or https (any letter case); nothing else is ever fetched.
    static bool isAllowedUrl(const std::string& url);
    // Worker thread: runs the job to its end, or until `abort`.
    HttpResponse::Result perform(const HttpJob& job);
    // Any thread: the transfer under way, and every later one, ends at once as failed.
    void abort();

private:
    CURLcode run(CURL* handle);

    CURLM* _multi = nullptr;
    std::atomic<bool> _aborted{false};
};

}  // namespace engine
