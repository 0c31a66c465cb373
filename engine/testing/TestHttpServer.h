#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: it listens on a free port from construction to
// destruction, reads each request on its own thread and answers what the handler returns, one
// request per connection unless a reply keeps the connection alive. Replies can be held back (slow
// servers), dropped before a byte is sent, or cut off in the middle of the body. Given a
// certificate it speaks HTTPS (a failed handshake is no request).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ssl_ctx_st;

namespace engine::testing {

class TestCertificate;

class TestHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;                          // path and query as sent
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        size_t connection = 0;  // 1 for the first connection accepted, 2 for the next...
    };
    struct Reply {
        // KeepAlive answers like Normal but leaves the connection open and reads the next request on it.
        enum class Kind { Normal, Drop, CutBody, KeepAlive };
        Reply(int status = 200, std::string body = "", std::vector<std::string> headers = {}, Kind kind = Kind::Normal)
            : status(status), body(std::move(body)), headers(std::move(headers)), kind(kind) {}
        int status;
        std::string body;
        std::vector<std::string> headers;  // extra lines, "Name: value"
        Kind kind;                         // CutBody announces the whole body and sends half of it
    };
    using Handler = std::function<Reply(const Request&)>;

    // Every request gets an empty 200 reply until a handler is set.
    explicit TestHttpServer(const TestCertificate* tls = nullptr);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:<port>" (https with a certificate) followed by `path`.
    std::string url(const std::string& path) const;
    // Runs on the server's threads.
    void setHandler(Handler handler);

    // While held, replies wait after their request has been read; release sends them.
    void holdReplies();
    void releaseReplies();
    // Blocks until `count` requests have been read in all.
    void waitForRequests(size_t count);
    std::vector<Request> requests() const;

private:
    void acceptLoop();
    void serve(int socket, size_t connection);

    ssl_ctx_st* _tls = nullptr;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    Handler _handler;
    bool _held = false;
    std::vector<Request> _requests;
    std::vector<std::thread> _workers;
    std::vector<int> _sockets;
    size_t _connections = 0;
};

}  // namespace engine::testing
