#pragma once
// One HTTP exchange through the engine's client, with a process-wide reply cache keyed by URL and
// an optional "Content-Encoding: deflate" header for bodies the caller has already compressed.
// Everything here runs on the main thread; the reply callback runs once.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/HttpRequest.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {
class Dictionary;
class HttpClient;
class HttpResponse;
}  // namespace engine

class RequestWrapper : public engine::Ref {
public:
    // isError: the transfer failed, the status was not 2xx, or the body contains "error".
    using Callback = std::function<void(const std::string& body, bool isError)>;
    // The reply as a JSON object, valid until the end of the frame: null (and isError) when the body
    // is not one; isError also when the transfer failed or the object has a top-level "error".
    using JsonCallback = std::function<void(engine::Dictionary* reply, bool isError)>;
    static constexpr size_t kMaxCachedReplies = 512;
    static constexpr size_t kMaxLoggedChars = 1024;

    // An autoreleased wrapper with a fresh request (method unset) whose completion is this wrapper.
    static RequestWrapper* create();
    bool init();

    // With useCache, a cached reply for the URL is delivered inside this call, without traffic.
    static void sendRequest(const char* url, Callback callback, bool useCache, engine::HttpRequest::Type method,
                            const std::string& body, bool compressed);
    static void sendRequestHandleJson(const char* url, JsonCallback callback, bool useCache,
                                      engine::HttpRequest::Type method, const std::string& body, bool compressed);

    void send();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // Common end of network replies and cache hits. Only successful replies that are not errors
    // (for JSON requests: objects without "error") are cached, so a failure at one moment is not
    // replayed for the rest of the process.
    void onCompleteRequest(const std::string& body, bool transferFailed);

    // The URL as it may be logged: the value of every "access_token" parameter is masked.
    static std::string maskedUrl(const std::string& url);

    // Answers requests in place of the network (tests, fuzzing): given the URL, the body of a
    // successful reply, delivered inside the call as a cache hit is, or nothing to send it for real.
    using ReplyAnswer = std::function<std::optional<std::string>(const std::string& url)>;
    static void SetReplyAnswerForTesting(ReplyAnswer answer) { s_answer = std::move(answer); }

    static const std::map<std::string, std::string>& cached() { return s_cached; }
    // Tests: forgets every cached reply.
    static void resetCache() { s_cached.clear(); }

private:
    // A wrapper for the exchange, ready to send once its callback is set.
    static RequestWrapper* prepare(const char* url, bool useCache, engine::HttpRequest::Type method,
                                   const std::string& body, bool compressed);
    // Sends, then logs the masked URL.
    void start();

    Callback m_callback;
    JsonCallback m_jsonCallback;
    bool m_useCache = false;
    engine::RefPtr<engine::HttpRequest> m_request;
    // The URL outlives the request, which is released once it is handed on.
    std::string m_url;

    static std::map<std::string, std::string> s_cached;
    static ReplyAnswer s_answer;
};
