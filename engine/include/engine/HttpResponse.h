#pragma once
// What came back for one HttpRequest. A failed transfer (refused URL, connection error, time-out,
// dropped connection) has no status code (0), an error text, and whatever body had arrived.
#include <string>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class HttpResponse : public Ref {
public:
    struct Result {
        bool transferred = false;  // the exchange ran to its end
        long statusCode = 0;
        std::vector<char> data;
        std::string error;
    };

    static HttpResponse* create(HttpRequest* request, Result result);
    bool init(HttpRequest* request, Result result);

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // Transferred to the end with a 2xx status.
    bool isSucceed() const { return _result.transferred && _result.statusCode >= 200 && _result.statusCode < 300; }
    bool isTransferred() const { return _result.transferred; }
    long getResponseCode() const { return _result.statusCode; }
    const std::vector<char>& getResponseData() const { return _result.data; }
    const std::string& getErrorBuffer() const { return _result.error; }

private:
    RefPtr<HttpRequest> _request;
    Result _result;
};

}  // namespace engine
