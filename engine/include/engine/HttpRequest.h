#pragma once
// One HTTP exchange to hand to the HttpClient: URL, method, body, header lines and the completion
// that receives the response on the main thread.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };
    // Runs once, on the main thread; the client drops it right after, so what it captures is released.
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    // Empty URL, method unset, no body, no headers, no callback.
    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setRequestData(const char* data, size_t length) { _data.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return _data; }
    // Whole header lines, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    // Hands the callback over and leaves none behind.
    Callback takeResponseCallback() { return std::exchange(_callback, nullptr); }

private:
    std::string _url;
    Type _type = Type::UNKNOWN;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    Callback _callback;
};

}  // namespace engine
