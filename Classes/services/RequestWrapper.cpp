#include "services/RequestWrapper.h"

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace {

constexpr const char* kTag = "RequestWrapper";
constexpr const char* kTokenParameter = "access_token=";
constexpr const char* kMask = "<hidden>";

std::string firstChars(const std::string& text) { return text.substr(0, RequestWrapper::kMaxLoggedChars); }

}  // namespace

std::map<std::string, std::string> RequestWrapper::s_cached;

RequestWrapper* RequestWrapper::create() { return engine::createObject<RequestWrapper>(); }

bool RequestWrapper::init() {
    m_request = engine::HttpRequest::create();
    // The request holds the wrapper until it has delivered its reply.
    engine::RefPtr<RequestWrapper> self(this);
    m_request->setResponseCallback([self](engine::HttpClient* client, engine::HttpResponse* response) {
        self->onHttpRequestCompleted(client, response);
    });
    return true;
}

void RequestWrapper::sendRequest(const char* url, Callback callback, bool useCache, engine::HttpRequest::Type method,
                                 const std::string& body, bool compressed) {
    RequestWrapper* wrapper = create();
    const std::string address = url ? url : "";
    wrapper->m_url = address;
    wrapper->m_request->setUrl(address);
    wrapper->m_request->setRequestType(method);
    wrapper->m_callback = std::move(callback);
    wrapper->m_useCache = useCache;
    if (!body.empty()) {
        wrapper->m_request->setRequestData(body.data(), body.size());
        if (compressed) wrapper->m_request->setHeaders({"Content-Encoding: deflate"});
    }
    wrapper->send();
    engine::log(engine::LogLevel::Info, kTag, "Send Http: %s", firstChars(maskedUrl(address)).c_str());
}

void RequestWrapper::send() {
    auto hit = m_useCache ? s_cached.find(m_url) : s_cached.end();
    if (hit == s_cached.end()) {
        engine::HttpClient::getInstance()->send(m_request.get());
    } else {
        const std::string copy = hit->second;
        m_request->takeResponseCallback();  // never sent: nothing will call it
        engine::RefPtr<RequestWrapper> keep(this);
        onCompleteRequest(copy, false);
    }
    m_request.reset();
}

void RequestWrapper::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    const std::vector<char>& data = response->getResponseData();
    onCompleteRequest(std::string(data.begin(), data.end()), !response->isSucceed());
}

void RequestWrapper::onCompleteRequest(const std::string& body, bool transferFailed) {
    const bool isError = transferFailed || body.find("error") != std::string::npos;
    if (m_useCache && !isError && s_cached.size() < kMaxCachedReplies) s_cached.emplace(m_url, body);
    engine::log(engine::LogLevel::Info, kTag, "Received Http: %s", firstChars(body).c_str());
    if (m_callback) m_callback(body, isError);
}

std::string RequestWrapper::maskedUrl(const std::string& url) {
    std::string out;
    size_t at = 0;
    for (size_t found; (found = url.find(kTokenParameter, at)) != std::string::npos;) {
        out.append(url, at, found - at).append(kTokenParameter).append(kMask);
        at = url.find_first_of("&#;", found);
        if (at == std::string::npos) return out;
    }
    return out.append(url, at, std::string::npos);
}
