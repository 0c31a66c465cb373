/*
 * Runs HttpClient against a local HTTP server and compares what the callbacks received with what
 * the server saw. A test gives the server a handler, queues requests through send(), then calls
 * deliver(), which waits for the transfers and steps one frame, the point where callbacks run.
 * Results come back in an Outcome shared by the test and the request's callback, so they can be
 * read once the request is gone. Handlers and the time-out are set before the requests they apply
 * to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "EngineTest.h"
#include "TestHttpServer.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::testing::TestHttpServer;
using Reply = TestHttpServer::Reply;

// What the callback reported. The starting values tell silence from failure: status stays -1 if no
// callback ran, while a dropped connection reports 0, and calls would show a result delivered
// twice.
struct Outcome {
    int calls = 0;
    bool succeed = false;
    bool transferred = false;
    long status = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
};

class HttpClientTest : public engine::testing::EngineTest {
protected:
    // The time-out and reset tests end with replies still held, so these are let go before the
    // base class takes the engine down.
    void TearDown() override {
        server.releaseReplies();
        EngineTest::TearDown();
    }

    // Queues a request and returns at once; the Outcome keeps its starting values until deliver()
    // runs the callback.
    std::shared_ptr<Outcome> send(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                                  const std::string& body = "", std::vector<std::string> headers = {}) {
        auto outcome = std::make_shared<Outcome>();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setRequestType(type);
        // An empty body leaves the request data unset, so the bodiless POST and DELETE cases cover
        // a request that was never given any.
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        // Capturing by value gives the callback its own share of the Outcome. A caller may drop
        // the returned pointer, and the Outcome then lives as long as the callback does, which the
        // reset test measures.
        request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
            ++outcome->calls;
            outcome->succeed = response->isSucceed();
            outcome->transferred = response->isTransferred();
            outcome->status = response->getResponseCode();
            outcome->body.assign(response->getResponseData().begin(), response->getResponseData().end());
            outcome->error = response->getErrorBuffer();
            outcome->thread = std::this_thread::get_id();
        });
        HttpClient::getInstance()->send(request);
        return outcome;
    }

    // Lets every transfer finish, then runs the frame that delivers them.
    void deliver() {
        // The wait has to come first: a step taken earlier could find the transfer unfinished, and
        // the test would read an Outcome with calls still 0.
        HttpClient::getInstance()->waitForTransfers();
        runner.step();
    }

    // Built anew with the fixture for each test, so requests() holds nothing from an earlier one.
    TestHttpServer server;
};

TEST_F(HttpClientTest, DeliversTheReplyOnTheMainThreadInALaterFrame) {
    server.setHandler([](const TestHttpServer::Request&) { return Reply{200, "hello"}; });
    auto outcome = send(server.url("/a?b=c"));
    // Holds however fast the server answers: a finished transfer still waits for a frame, and it
    // counts as pending until its callback has run.
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);
    deliver();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->succeed);
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(outcome->body, "hello");
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    // The query string must reach the server as part of the target, unescaped and uncut.
    EXPECT_EQ(server.requests()[0].target, "/a?b=c");
}

TEST_F(HttpClientTest, SendsMethodBodyAndHeaderLines) {
    struct Case {
        HttpRequest::Type type;
        const char* method;
        const char* body;
    };
    const Case cases[] = {{HttpRequest::Type::POST, "POST", "eJzLSM3JyQcABiwCFQ=="},
                          {HttpRequest::Type::POST, "POST", ""},
                          {HttpRequest::Type::PUT, "PUT", "{\"a\":1}"},
                          {HttpRequest::Type::DELETE, "DELETE", ""}};
    for (const Case& c : cases) {
        // The returned Outcome is dropped because this test looks at the server's side alone.
        send(server.url("/op"), c.type, c.body, {"Content-Encoding: deflate"});
    }
    deliver();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    // Comparing by index relies on the requests reaching the server in the order they were sent.
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].method);
        EXPECT_EQ(requests[i].method, cases[i].method);
        // The header names an encoding, yet the body must arrive exactly as given: the client
        // passes the bytes on and does not encode them itself.
        EXPECT_EQ(requests[i].body, cases[i].body);
        // The server files header names in lower case, whatever case the client sent; at() throws,
        // and so fails the test, if the line is absent.
        EXPECT_EQ(requests[i].headers.at("content-encoding"), "deflate");
        // With an Expect header the client could hold the body back for an interim reply, so none
        // may be sent.
        EXPECT_EQ(requests[i].headers.count("expect"), 0u);
    }
}

// Separates two questions: transferred says whether a whole reply came, succeed also needs a good
// status. The 404 case is transferred but not a success, and its body is still handed over; the
// dropped one is neither and reports status 0.
TEST_F(HttpClientTest, ReportsStatusBodyAndFailureOfEachReplyKind) {
    struct Case {
        const char* path;
        Reply reply;
        bool transferred;
        bool succeed;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/empty", Reply{200, ""}, true, true, 200, ""},
        {"/missing", Reply{404, "{\"error\":1}"}, true, false, 404, "{\"error\":1}"},
        {"/broken", Reply{500, "oops"}, true, false, 500, "oops"},
        {"/dropped", Reply{200, "never", {}, Reply::Kind::Drop}, false, false, 0, ""},
    };
    // The handler reads the table by reference, so the table must outlive the transfers; deliver()
    // waits for them before the test returns.
    server.setHandler([&](const TestHttpServer::Request& request) {
        for (const Case& c : cases)
            if (request.target == c.path) return c.reply;
        return Reply{};
    });
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const Case& c : cases) outcomes.push_back(send(server.url(c.path)));
    deliver();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_EQ(outcomes[i]->calls, 1);
        EXPECT_EQ(outcomes[i]->transferred, cases[i].transferred);
        EXPECT_EQ(outcomes[i]->succeed, cases[i].succeed);
        EXPECT_EQ(outcomes[i]->status, cases[i].status);
        EXPECT_EQ(outcomes[i]->body, cases[i].body);
        // The error text belongs to the transfer, not to the status: 404 and 500 leave it empty,
        // the dropped connection fills it.
        EXPECT_EQ(outcomes[i]->error.empty(), cases[i].transferred);
    }
}

// Receiving a status and some bytes is not enough. Without this rule a caller would take a
// truncated body for the full reply.
TEST_F(HttpClientTest, BodyCutOffByADroppedConnectionIsAFailedTransfer) {
    server.setHandler([](const TestHttpServer::Request&) {
        return Reply{200, "0123456789", {}, Reply::Kind::CutBody};
    });
    auto outcome = send(server.url("/cut"));
    deliver();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->transferred);
    EXPECT_FALSE(outcome->succeed);
    EXPECT_FALSE(outcome->error.empty());
}

// A server that reads a request on a kept-alive connection and then hangs up may have acted on it:
// the transport must not send it again (an additive coin update would be applied twice).
TEST_F(HttpClientTest, RequestsThatChangeStateAreNeverSentTwice) {
    const HttpRequest::Type types[] = {HttpRequest::Type::POST, HttpRequest::Type::PUT, HttpRequest::Type::DELETE};
    for (HttpRequest::Type type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        // A server for each method keeps the request list at two entries, the warm-up and the
        // change, so both can be checked by index.
        TestHttpServer fresh;
        int changes = 0;
        fresh.setHandler([&changes](const TestHttpServer::Request& request) {
            if (request.method == "GET") return Reply{200, "warm", {}, Reply::Kind::KeepAlive};
            // The first change is dropped and a second would be answered with 200. A hidden resend
            // would therefore show up twice, as a success and as changes == 2.
            return ++changes == 1 ? Reply{0, "", {}, Reply::Kind::Drop} : Reply{200, "applied"};
        });
        auto warm = send(fresh.url("/warm"));
        deliver();
        ASSERT_TRUE(warm->succeed);  // its connection now waits in the client's pool
        auto change = send(fresh.url("/coins"), type, "c_diff=5");
        deliver();
        ASSERT_EQ(change->calls, 1);
        EXPECT_FALSE(change->succeed);
        EXPECT_EQ(changes, 1);
        ASSERT_EQ(fresh.requests().size(), 2u);
        // Although a pooled connection is waiting, the change must travel on a new one. A reused
        // connection may already be closing, which is the situation that tempts a transport to
        // resend.
        EXPECT_NE(fresh.requests()[1].connection, fresh.requests()[0].connection);
    }
}

TEST_F(HttpClientTest, ReadsStillReuseAKeptAliveConnection) {
    server.setHandler([](const TestHttpServer::Request&) { return Reply{200, "ok", {}, Reply::Kind::KeepAlive}; });
    auto first = send(server.url("/a"));
    // The first transfer has to finish before the second is sent; sent together, they could need a
    // connection each.
    deliver();
    auto second = send(server.url("/b"));
    deliver();
    ASSERT_TRUE(first->succeed && second->succeed);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].connection, server.requests()[0].connection);
}

TEST_F(HttpClientTest, SlowReplyArrivesOnlyAfterTheServerAnswers) {
    server.holdReplies();
    server.setHandler([](const TestHttpServer::Request&) { return Reply{200, "late"}; });
    auto outcome = send(server.url("/slow"));
    // Makes sure the request is at the server, so the frames below test a reply that is awaited
    // and not a request that has yet to leave.
    server.waitForRequests(1);
    runner.step(30);
    EXPECT_EQ(outcome->calls, 0);
    // Must precede deliver(), whose wait could otherwise end only through the transfer time-out.
    server.releaseReplies();
    deliver();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->body, "late");
}

TEST_F(HttpClientTest, TransferTimeOutEndsAReplyThatNeverComes) {
    // With the replies held, this limit is what ends the transfer and lets deliver() return, so it
    // is set before the request is sent.
    HttpClient::getInstance()->setTransferTimeout(std::chrono::milliseconds(150));
    server.holdReplies();
    auto outcome = send(server.url("/never"));
    deliver();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->transferred);
    EXPECT_NE(outcome->error.find("timed out"), std::string::npos) << outcome->error;
}

TEST_F(HttpClientTest, RefusesEverySchemeButHttpAndHttps) {
    const char* urls[] = {"file:///etc/passwd", "ftp://127.0.0.1/x",  "gopher://127.0.0.1/", "",
                          "127.0.0.1/x",        "dict://127.0.0.1:1/"};
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const char* url : urls) outcomes.push_back(send(url));
    // A refused URL is reported like any other result, in a later frame, so callers never see
    // their callback run inside send(). The empty URL and the one without a scheme are refused
    // too, not completed with a default.
    for (const auto& outcome : outcomes) EXPECT_EQ(outcome->calls, 0);
    deliver();
    for (size_t i = 0; i < std::size(urls); ++i) {
        SCOPED_TRACE(urls[i]);
        ASSERT_EQ(outcomes[i]->calls, 1);
        EXPECT_FALSE(outcomes[i]->transferred);
        EXPECT_FALSE(outcomes[i]->error.empty());
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyToHttp) {
    server.setHandler([&](const TestHttpServer::Request& request) {
        // The redirect leads to a second request for /target, which falls through to the "arrived"
        // reply.
        if (request.target == "/to-http") return Reply{302, "", {"Location: " + server.url("/target")}};
        if (request.target == "/to-file") return Reply{302, "", {"Location: file:///etc/passwd"}};
        return Reply{200, "arrived"};
    });
    auto followed = send(server.url("/to-http"));
    auto refused = send(server.url("/to-file"));
    deliver();
    EXPECT_TRUE(followed->succeed);
    EXPECT_EQ(followed->body, "arrived");
    EXPECT_FALSE(refused->transferred);
    // A passwd file normally has a root entry, so finding that word would mean the local file had
    // been read into the body.
    EXPECT_EQ(refused->body.find("root"), std::string::npos);
}

// A request without a method fails before it reaches the server, and a refused connection fails
// the same way from the caller's view.
TEST_F(HttpClientTest, UnsetMethodAndClosedPortFail) {
    auto unset = send(server.url("/x"), HttpRequest::Type::UNKNOWN);
    auto closed = send("http://127.0.0.1:1/");
    deliver();
    EXPECT_FALSE(unset->transferred);
    EXPECT_FALSE(closed->transferred);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, ResetDropsUndeliveredRequestsAndWhatTheirCallbacksHold) {
    server.holdReplies();
    auto outcome = send(server.url("/held"));
    // After the reset below, the callback's copy is the last owner, so the watch expires exactly
    // when the callback is destroyed.
    std::weak_ptr<Outcome> watch = outcome;
    outcome.reset();
    // The reset should meet a request that is already under way, not one still in the queue.
    server.waitForRequests(1);
    HttpClient::resetInstance();
    runner.step(2);
    EXPECT_TRUE(watch.expired());
}

TEST_F(HttpClientTest, RequestsAfterAResetStillComplete) {
    // Resetting before the first send means the next getInstance() has to provide a client that
    // works from scratch.
    HttpClient::resetInstance();
    server.setHandler([](const TestHttpServer::Request&) { return Reply{200, "again"}; });
    auto outcome = send(server.url("/again"));
    deliver();
    EXPECT_EQ(outcome->body, "again");
}

}  // namespace
