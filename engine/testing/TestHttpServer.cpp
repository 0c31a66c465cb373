/*
 * Runs a small HTTP/1.1 server for tests on the loopback interface, plain or over TLS. One thread
 * accepts connections and starts a worker for each; the worker records a request, waits while
 * replies are held, asks the handler for a reply and sends it. A mutex guards the state the
 * threads share, and one condition variable wakes both held workers and a test waiting for
 * requests. Destruction shuts the sockets down to unblock the threads and joins them before it
 * frees the TLS context.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <sstream>

#include "TestCertificate.h"

namespace engine::testing {
namespace {

// One accepted connection, plain or TLS.
class Connection {
public:
    Connection(int socket, SSL* ssl) : _socket(socket), _ssl(ssl) {}
    ~Connection() {
        if (_ssl) {
            SSL_shutdown(_ssl);
            SSL_free(_ssl);
        }
    }
    ssize_t receive(char* buffer, size_t size) {
        if (_ssl) return SSL_read(_ssl, buffer, static_cast<int>(size));
        return ::recv(_socket, buffer, size, 0);
    }
    // One call may send only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL makes
    // a closed peer an error return instead of a SIGPIPE.
    bool sendAll(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = _ssl ? SSL_write(_ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                                   : ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int _socket;
    SSL* _ssl;
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    // The carriage return is cut as well, since getline splits at the line feed and leaves it
    // behind.
    const size_t end = text.find_last_not_of(" \t\r");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Reads one request; false when the peer closed or sent something unreadable.
bool readRequest(Connection& connection, TestHttpServer::Request* request) {
    std::string data;
    char buffer[4096];
    size_t headerEnd;
    // A read can stop anywhere, even inside the blank line that ends the headers, so all the data
    // so far is searched after each read.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = connection.receive(buffer, sizeof buffer);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream head(data.substr(0, headerEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream requestLine(line);
    requestLine >> request->method >> request->target;
    while (std::getline(head, line)) {
        // Names are stored in lower case, so lookups don't depend on the client's spelling. A
        // repeated header keeps its last value, and a line without a colon is skipped.
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request->headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
    }
    size_t length = 0;
    if (auto it = request->headers.find("content-length"); it != request->headers.end())
        length = std::strtoul(it->second.c_str(), nullptr, 10);
    request->body = data.substr(headerEnd + 4);
    while (request->body.size() < length) {
        const ssize_t n = connection.receive(buffer, sizeof buffer);
        if (n <= 0) return false;
        request->body.append(buffer, static_cast<size_t>(n));
    }
    // Bytes beyond the declared length are dropped, so a client must wait for the reply before it
    // sends its next request.
    request->body.resize(length);
    return true;
}

}  // namespace

TestHttpServer::TestHttpServer(const TestCertificate* tls) {
    if (tls) {
        // A client that hangs up mid-reply must not end the test program (TLS writes raise SIGPIPE).
        std::signal(SIGPIPE, SIG_IGN);
        _tls = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(_tls, tls->certificateFile().c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(_tls, tls->keyFile().c_str(), SSL_FILETYPE_PEM);
    }
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(_listener, 64);
    // Asks which port the system picked; the answer is in network byte order.
    socklen_t size = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
    _acceptor = std::thread(&TestHttpServer::acceptLoop, this);
}

TestHttpServer::~TestHttpServer() {
    _stopping = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _held = false;
        // Makes a worker blocked in a read return, while the descriptor stays open for the worker
        // itself to close.
        for (int socket : _sockets) ::shutdown(socket, SHUT_RDWR);
    }
    _changed.notify_all();
    ::shutdown(_listener, SHUT_RDWR);
    // Once this thread has ended no new worker can appear, so the list taken below is complete.
    _acceptor.join();
    ::close(_listener);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Taken out under the lock but joined outside it, because a worker needs the mutex to
        // finish.
        workers.swap(_workers);
    }
    for (std::thread& worker : workers) worker.join();
    if (_tls) SSL_CTX_free(_tls);
}

std::string TestHttpServer::url(const std::string& path) const {
    return (_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_port) + path;
}

void TestHttpServer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    _handler = std::move(handler);
}

void TestHttpServer::holdReplies() {
    std::lock_guard<std::mutex> lock(_mutex);
    _held = true;
}

void TestHttpServer::releaseReplies() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _held = false;
    }
    _changed.notify_all();
}

void TestHttpServer::waitForRequests(size_t count) {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [&] { return _requests.size() >= count; });
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

void TestHttpServer::acceptLoop() {
    for (;;) {
        pollfd waiting{_listener, POLLIN, 0};
        if (::poll(&waiting, 1, -1) < 0 || _stopping) return;
        const int socket = ::accept(_listener, nullptr, nullptr);
        if (socket < 0) {
            if (_stopping) return;
            continue;
        }
        // The flag is checked again under the lock. Otherwise a socket accepted during shutdown
        // could join the list after the destructor had gone through it, and its worker could block
        // the join for good.
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping) {
            ::close(socket);
            return;
        }
        _sockets.push_back(socket);
        _workers.emplace_back(&TestHttpServer::serve, this, socket, ++_connections);
    }
}

void TestHttpServer::serve(int socket, size_t connectionNumber) {
    SSL* ssl = nullptr;
    if (_tls) {
        ssl = SSL_new(_tls);
        SSL_set_fd(ssl, socket);
        if (SSL_accept(ssl) <= 0) {
            SSL_free(ssl);
            ssl = nullptr;
        }
    }
    {
        Connection connection(socket, ssl);
        bool keepAlive = true;
        Request request;
        while (keepAlive && (!_tls || ssl) && readRequest(connection, &request)) {
            request.connection = connectionNumber;
            Handler handler;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                // Recorded before the wait, so that waitForRequests also counts a request whose
                // reply is held.
                _requests.push_back(request);
                _changed.notify_all();
                _changed.wait(lock, [this] { return !_held || _stopping; });
                // Copied under the lock and called outside it, so the handler can use the server's
                // own methods and other workers can go on.
                handler = _handler;
            }
            Reply reply = handler ? handler(request) : Reply{};
            keepAlive = reply.kind == Reply::Kind::KeepAlive;
            if (!_stopping && reply.kind != Reply::Kind::Drop) {
                std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
                // Gives the full length even for CutBody: a 10-byte body is announced as 10, but
                // only 5 bytes follow before the connection closes.
                text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
                if (!keepAlive) text += "Connection: close\r\n";
                for (const std::string& line : reply.headers) text += line + "\r\n";
                text += "\r\n";
                text += reply.kind == Reply::Kind::CutBody ? reply.body.substr(0, reply.body.size() / 2) : reply.body;
                connection.sendAll(text);
            }
            // readRequest adds to the header map, so headers of the last request would otherwise
            // remain.
            request = Request{};
        }
    }  // the TLS session ends before its socket closes
    std::lock_guard<std::mutex> lock(_mutex);
    // Leaves the list before it is closed, all under the lock: the system may reuse the number at
    // once, and the destructor would then shut down an unrelated descriptor.
    _sockets.erase(std::remove(_sockets.begin(), _sockets.end(), socket), _sockets.end());
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

}  // namespace engine::testing
