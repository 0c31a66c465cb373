#pragma once
// Plays the game server on 127.0.0.1 for tests. It undoes each request's encoding on its own
// (Base64, inflate, JSON; the token decrypted with the test key) and answers from a script, one
// reply per request in order, an empty object once the script is used up. Replies meant for one
// operation (the last part of the path) go first to the next request of that operation.
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TestHttpServer.h"

class FakeGameServer {
public:
    static constexpr const char* kTestKey = "T3stKey0123456Ab";

    struct Received {
        std::string method;
        std::string path;
        std::string contentEncoding;
        std::string json;   // the decoded body; empty when there was none or it did not decode
        std::string token;  // the decrypted "token" member, when there was one
    };

    FakeGameServer();

    // The base address to configure the client with.
    std::string baseUrl() const { return server.url(""); }
    void reply(engine::testing::TestHttpServer::Reply reply);
    void replyJson(const std::string& json) { reply(engine::testing::TestHttpServer::Reply(200, json)); }
    void replyTo(const std::string& operation, const std::string& json);
    std::vector<Received> received() const;

    engine::testing::TestHttpServer server;

private:
    mutable std::mutex _mutex;
    std::deque<engine::testing::TestHttpServer::Reply> _script;
    std::map<std::string, std::deque<engine::testing::TestHttpServer::Reply>> _byOperation;
    std::vector<Received> _received;
};
