/*
 * Sends an HTTP request, or answers it from the reply map or the test hook, and hands the body to
 * a raw or a JSON callback. A static entry point builds a wrapper, sets its callback and calls
 * start(). send() picks the source of the reply, and network and local replies meet in
 * onCompleteRequest(), which judges errors, fills the cache and calls back. Wrapper and request
 * hold each other until send() lets go, so a wrapper is sent once.
 */
#include "services/RequestWrapper.h"

#include "engine/Dictionary.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "services/JsonConverter.h"

namespace {

constexpr const char* kTag = "RequestWrapper";
constexpr const char* kTokenParameter = "access_token=";
constexpr const char* kMask = "<hidden>";

std::string firstChars(const std::string& text) { return text.substr(0, RequestWrapper::kMaxLoggedChars); }

}  // namespace

std::map<std::string, std::string> RequestWrapper::s_cached;
RequestWrapper::ReplyAnswer RequestWrapper::s_answer;

RequestWrapper* RequestWrapper::create() { return engine::createObject<RequestWrapper>(); }

bool RequestWrapper::init() {
    m_request = engine::HttpRequest::create();
    // The request holds the wrapper until it has delivered its reply.
    engine::RefPtr<RequestWrapper> self(this);
    // The captured reference closes a cycle of wrapper, request and callback. It keeps the wrapper
    // alive during the transfer, and send() has to run to break it.
    m_request->setResponseCallback([self](engine::HttpClient* client, engine::HttpResponse* response) {
        self->onHttpRequestCompleted(client, response);
    });
    return true;
}

RequestWrapper* RequestWrapper::prepare(const char* url, bool useCache, engine::HttpRequest::Type method,
                                        const std::string& body, bool compressed) {
    RequestWrapper* wrapper = create();
    wrapper->m_url = url ? url : "";
    wrapper->m_request->setUrl(wrapper->m_url);
    wrapper->m_request->setRequestType(method);
    wrapper->m_useCache = useCache;
    // An empty body sets neither data nor header, whatever `compressed` says. Otherwise the length
    // goes along with the pointer, so compressed bytes may include zeros.
    if (!body.empty()) {
        wrapper->m_request->setRequestData(body.data(), body.size());
        if (compressed) wrapper->m_request->setHeaders({"Content-Encoding: deflate"});
    }
    return wrapper;
}

void RequestWrapper::start() {
    send();
    engine::log(engine::LogLevel::Info, kTag, "Send Http: %s", firstChars(maskedUrl(m_url)).c_str());
}

void RequestWrapper::sendRequest(const char* url, Callback callback, bool useCache, engine::HttpRequest::Type method,
                                 const std::string& body, bool compressed) {
    RequestWrapper* wrapper = prepare(url, useCache, method, body, compressed);
    wrapper->m_callback = std::move(callback);
    wrapper->start();
}

void RequestWrapper::sendRequestHandleJson(const char* url, JsonCallback callback, bool useCache,
                                           engine::HttpRequest::Type method, const std::string& body, bool compressed) {
    RequestWrapper* wrapper = prepare(url, useCache, method, body, compressed);
    wrapper->m_jsonCallback = std::move(callback);
    wrapper->start();
}

void RequestWrapper::send() {
    auto hit = m_useCache ? s_cached.find(m_url) : s_cached.end();
    std::optional<std::string> answered;
    if (hit != s_cached.end()) {
        // Copied, so the body stays valid even if the reply callback clears the cache.
        answered = hit->second;
    } else if (s_answer) {
        answered = s_answer(m_url);
    }
    if (!answered) {
        engine::HttpClient::getInstance()->send(m_request.get());
    } else {
        m_request->takeResponseCallback();  // never sent: nothing will call it
        // The reference inside the request's callback has just been dropped; this one holds the
        // wrapper while the reply is delivered.
        engine::RefPtr<RequestWrapper> keep(this);
        onCompleteRequest(*answered, false);
    }
    m_request.reset();
}

void RequestWrapper::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    const std::vector<char>& data = response->getResponseData();
    onCompleteRequest(std::string(data.begin(), data.end()), !response->isSucceed());
}

void RequestWrapper::onCompleteRequest(const std::string& body, bool transferFailed) {
    engine::Dictionary* reply = nullptr;
    bool isError;
    if (m_jsonCallback) {
        reply = JsonConverter::sharedConverter()->dictionaryFrom(body.c_str());
        isError = transferFailed || !reply || reply->objectForKey("error");
    } else {
        isError = transferFailed || body.find("error") != std::string::npos;
    }
    // Stored before the callback runs, so a cached request for the same URL made inside it already
    // hits. On a hit, emplace finds the key and changes nothing. Once the map holds 512 replies,
    // new URLs are not stored and the old ones stay.
    if (m_useCache && !isError && s_cached.size() < kMaxCachedReplies) s_cached.emplace(m_url, body);
    engine::log(engine::LogLevel::Info, kTag, "Received Http: %s", firstChars(body).c_str());
    if (m_jsonCallback) {
        m_jsonCallback(reply, isError);
    } else if (m_callback) {
        m_callback(body, isError);
    }
}

std::string RequestWrapper::maskedUrl(const std::string& url) {
    std::string out;
    size_t at = 0;
    for (size_t found; (found = url.find(kTokenParameter, at)) != std::string::npos;) {
        out.append(url, at, found - at).append(kTokenParameter).append(kMask);
        // Stops on the delimiter, which the next append copies. With
        // "me?access_token=abc&fields=id", found is 3 and at becomes 19, giving
        // "me?access_token=<hidden>&fields=id". Without a delimiter the value runs to the end and
        // the text is complete.
        at = url.find_first_of("&#;", found);
        if (at == std::string::npos) return out;
    }
    return out.append(url, at, std::string::npos);
}
