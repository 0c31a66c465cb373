/*
 * Runs one HTTP request to its end on the calling thread and hands back the reply or an error
 * text. The URL is checked first, then the job's fields become options on a fresh easy handle,
 * which is driven through a multi handle that lives as long as the object. A wait on the multi
 * handle can be woken from another thread, and that is how an abort reaches a transfer that is
 * sleeping. The aborted flag is not cleared here, so later jobs on the same object end as aborted
 * too.
 */
#include "HttpTransfer.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr int kPollMilliseconds = 1000;

struct Sink {
    // Not owned: points at the data vector of the result in `perform`, which outlives the
    // transfer.
    std::vector<char>* data;
    bool overflow = false;
};

// libcurl hands over the body in pieces. Returning anything but the full length ends the transfer
// with a write error, and the flag lets `perform` tell this cause from others.
size_t writeBody(char* bytes, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t length = size * count;
    // The limit is 33,554,432 bytes, and a body of exactly that size passes. With 33,554,000 bytes
    // held, a piece of 1,000 is refused whole, while the bytes already stored stay in the vector.
    if (sink->data->size() + length > HttpTransfer::kMaxResponseBytes) {
        sink->overflow = true;
        return 0;  // makes libcurl fail the transfer
    }
    sink->data->insert(sink->data->end(), bytes, bytes + length);
    return length;
}

void initCurlOnce() {
    static std::once_flag once;
    // Global set-up has to come before other libcurl use, and call_once keeps it to one run when
    // several threads construct transfers.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

HttpTransfer::HttpTransfer() {
    initCurlOnce();
    _multi = curl_multi_init();
}

HttpTransfer::~HttpTransfer() {
    if (_multi) curl_multi_cleanup(_multi);
}

void HttpTransfer::abort() {
    // The flag is set before the wake-up so that the loop sees it when poll returns. A wake-up
    // sent between the loop's test and its poll is not lost: that poll returns at once.
    _aborted = true;
    if (_multi) curl_multi_wakeup(_multi);
}

bool HttpTransfer::isAllowedUrl(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

// Needs a non-null `_multi`, which `perform` checks beforehand.
CURLcode HttpTransfer::run(CURL* handle) {
    if (curl_multi_add_handle(_multi, handle) != CURLM_OK) return CURLE_FAILED_INIT;
    // Stands when the loop is left by an abort and no finished message exists for the handle.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running > 0 && !_aborted) {
        if (curl_multi_perform(_multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // Sleeps until the socket is ready, a time-out is due, or abort() wakes it.
        if (running > 0) curl_multi_poll(_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    int left = 0;
    // Messages are read before the handle is removed, since removal discards them. A transfer that
    // finished just as the abort came in keeps its real result.
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle) code = message->data.result;
    }
    // The handle must leave the multi handle before the caller's unique_ptr cleans it up.
    // Connections stay pooled in `_multi`, so a later GET may reuse one.
    curl_multi_remove_handle(_multi, handle);
    return code;
}

HttpResponse::Result HttpTransfer::perform(const HttpJob& job) {
    HttpResponse::Result result;
    if (!isAllowedUrl(job.url)) {
        result.error = "only http and https URLs are fetched";
        return result;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl || !_multi) {
        result.error = "could not start a transfer";
        return result;
    }
    CURL* handle = curl.get();
    char errorText[CURL_ERROR_SIZE] = {0};
    Sink sink{&result.data};

    curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // `isAllowedUrl` sees only the first URL, so redirect targets need their own limit.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, job.caFile.c_str());
    // Keeps libcurl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(job.totalTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

    switch (job.type) {
        case HttpRequest::Type::GET:
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::POST:
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
            break;
        case HttpRequest::Type::PUT:
            // Replaces only the method word. The body, if there is one, is attached further down
            // through the POST fields.
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        case HttpRequest::Type::UNKNOWN:
            result.error = "request method not set";
            return result;
    }
    if (job.type != HttpRequest::Type::GET) {
        // libcurl sends a request again on a new connection when a reused one closes before the reply,
        // but the server may already have acted on it. Anything but a read goes on a connection of its
        // own, which is never retried and never kept.
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    }
    if (job.type != HttpRequest::Type::GET && (job.type == HttpRequest::Type::POST || !job.body.empty())) {
        // A POST states its size even when that is 0, while PUT and DELETE do so only with a body.
        // The explicit size lets the body hold zero bytes, and libcurl keeps just the pointer, so
        // the job must stay unchanged until `run` returns.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, job.body.data());
    }

    std::unique_ptr<curl_slist, ListDeleter> headers;
    // Without this libcurl waits for a "100 Continue" before sending a large body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const std::string& line : job.headers) {
        if (list) list = curl_slist_append(list, line.c_str());
    }
    // libcurl does not copy the list, so it has to live until the transfer is over.
    headers.reset(list);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = run(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK) {
        // This means a complete reply, not a good status: a 404 gives transferred true with
        // statusCode 404.
        result.transferred = true;
        result.statusCode = status;
    } else if (code == CURLE_ABORTED_BY_CALLBACK && _aborted) {
        result.error = "transfer aborted";
    } else if (sink.overflow) {
        result.error = "reply too large";
    } else {
        // The buffer starts empty, so an empty first byte means libcurl left no detail and the
        // general text for the code is used.
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return result;
}

}  // namespace engine
