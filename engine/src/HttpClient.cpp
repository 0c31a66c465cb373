/*
 * Sends HTTP requests one at a time on a worker thread and reports back through the task queue.
 * send copies the request into a job, run performs it and posts the result, and deliver matches it
 * by id to the waiting request and calls its callback. The mutex guards the jobs and the busy and
 * stopping flags. _inFlight has no lock, so send and the posted tasks must run on the same thread.
 */
#include "engine/HttpClient.h"

#include "HttpTransfer.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/TaskQueue.h"

namespace engine {
namespace {

constexpr const char* kTag = "HttpClient";

// Ids are unique across instances, so a completion posted by a client since reset finds nothing.
uint64_t g_nextId = 0;

}  // namespace

HttpClient* HttpClient::getInstance() {
    return Singleton<HttpClient>::get([] {
        Singleton<HttpClient>::resetAtExit(&HttpClient::resetInstance);  // joins the worker
        return new HttpClient();
    });
}

void HttpClient::resetInstance() { Singleton<HttpClient>::reset(); }

HttpClient::HttpClient() : _transfer(std::make_unique<HttpTransfer>()) {}

// Queued jobs are dropped without a callback. The flag is set under the lock so the worker can't
// miss it between its check and its wait, and abort comes before join because join waits for a
// running transfer to return.
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _transfer->abort();
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_CHECK(request, "send of a null request");
    if (!request) return;
    const uint64_t id = ++g_nextId;
    _inFlight.emplace(id, request);

    // The worker uses only these copies, never the request object itself.
    auto job = std::make_unique<HttpJob>();
    job->id = id;
    job->url = request->getUrl();
    job->type = request->getRequestType();
    job->body = request->getRequestData();
    job->headers = request->getHeaders();
    job->connectTimeout = _connectTimeout;
    job->totalTimeout = _transferTimeout;
    job->caFile = _caFile;
    if (!HttpTransfer::isAllowedUrl(job->url)) log(LogLevel::Warning, kTag, "refused a URL that is not http or https");
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
        // The thread starts with the first request.
        if (!_thread.joinable()) _thread = std::thread(&HttpClient::run, this);
    }
    _wake.notify_one();
}

// Returns once the worker is idle; results may still be waiting in the task queue, with callbacks
// not yet run.
void HttpClient::waitForTransfers() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void HttpClient::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) break;
        std::unique_ptr<HttpJob> job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set under the same lock as the pop, so waitForTransfers never sees an empty queue while
        // a job is starting.
        _busy = true;
        lock.unlock();
        HttpResponse::Result result = _transfer->perform(*job);
        const uint64_t id = job->id;
        TaskQueue::getInstance().post([id, result = std::move(result)]() mutable {
            // Looks the client up again, as the one that sent the request may be gone.
            if (HttpClient* client = Singleton<HttpClient>::current()) client->deliver(id, std::move(result));
        });
        lock.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
    _busy = false;
    _idle.notify_all();
}

void HttpClient::deliver(uint64_t id, HttpResponse::Result result) {
    auto it = _inFlight.find(id);
    if (it == _inFlight.end()) return;
    RefPtr<HttpRequest> request = std::move(it->second);
    // Erased before the callback, which may send again and change the map.
    _inFlight.erase(it);
    RefPtr<HttpResponse> response = HttpResponse::create(request.get(), std::move(result));
    if (!response->isTransferred())
        log(LogLevel::Info, kTag, "transfer failed: %s", response->getErrorBuffer().c_str());
    HttpRequest::Callback callback = request->takeResponseCallback();
    if (callback) callback(this, response.get());
}

}  // namespace engine
