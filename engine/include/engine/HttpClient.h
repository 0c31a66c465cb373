#pragma once
// Asynchronous HTTP on libcurl. `send` queues a request; one worker thread (started with the first
// request) runs the transfers in order, and each request's callback runs on the main thread through
// the TaskQueue, at the start of a later frame. The client holds the request until then.
// Only http and https URLs are fetched, redirects included; TLS peers and host names are verified.
// A request that cannot be sent (another scheme, method unset) completes the same way, as failed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/RefPtr.h"

namespace engine {

struct HttpJob;
class HttpTransfer;
template <typename T>
class Singleton;

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{30000};

    static HttpClient* getInstance();
    // Aborts the transfer under way, joins the worker and drops every request not yet delivered:
    // their callbacks never run. Also done at process exit.
    static void resetInstance();

    // Main thread. A null request is a failed check.
    void send(HttpRequest* request);

    // Limits for later requests: reaching the server, and the whole exchange.
    void setConnectTimeout(std::chrono::milliseconds timeout) { _connectTimeout = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return _connectTimeout; }
    void setTransferTimeout(std::chrono::milliseconds timeout) { _transferTimeout = timeout; }
    std::chrono::milliseconds getTransferTimeout() const { return _transferTimeout; }
    // The certificates trusted for later https requests, a PEM file; empty for the system's.
    void setCaFile(const std::string& path) { _caFile = path; }

    // Blocks until every request sent so far has been posted to the main thread (tests: then one
    // frame delivers them).
    void waitForTransfers();
    // Requests sent and not yet delivered.
    size_t pendingCount() const { return _inFlight.size(); }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    friend class Singleton<HttpClient>;
    HttpClient();
    ~HttpClient();
    void run();
    void deliver(uint64_t id, HttpResponse::Result result);

    std::chrono::milliseconds _connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds _transferTimeout = kDefaultTransferTimeout;
    std::string _caFile;
    // Main thread only: the requests by id until their callbacks have run.
    std::map<uint64_t, RefPtr<HttpRequest>> _inFlight;

    // Shared with the worker, which sees only plain copies of the requests.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::unique_ptr<HttpJob>> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::unique_ptr<HttpTransfer> _transfer;
    std::thread _thread;
};

}  // namespace engine
