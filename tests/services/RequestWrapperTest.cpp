/*
 * Sends requests to a local HTTP server and checks what goes out, what the callback receives and
 * what the reply cache keeps. A request that needs the network calls back in the frame stepped
 * after its transfer, while one answered from the cache or by the test hook calls back before
 * sendRequest returns. The tests tell the two apart by looking at the call count before deliver.
 * Cache and hook are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "LogCapture.h"
#include "TestHttpServer.h"
#include "engine/Dictionary.h"
#include "engine/HttpClient.h"
#include "engine/String.h"
#include "services/RequestWrapper.h"

namespace {

using engine::HttpRequest;
using engine::testing::TestHttpServer;
using Reply = TestHttpServer::Reply;

// What a callback received. The count is needed because an empty body without an error looks the
// same as no call at all.
struct Delivery {
    int calls = 0;
    std::string body;
    bool isError = false;
};

class RequestWrapperTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cache outlives a fixture, and a reply kept from earlier would be served without any
        // traffic.
        RequestWrapper::resetCache();
    }
    void TearDown() override {
        server.releaseReplies();
        EngineTest::TearDown();
        RequestWrapper::resetCache();
        // A test's hook may refer to that test's local variables, so it must not stay installed
        // after the test.
        RequestWrapper::SetReplyAnswerForTesting(nullptr);
    }

    // The callback keeps the bare pointer, so the Delivery has to live until the reply has been
    // delivered.
    void get(const std::string& url, Delivery* delivery, bool useCache = true) {
        RequestWrapper::sendRequest(
            url.c_str(),
            [delivery](const std::string& body, bool isError) {
                ++delivery->calls;
                delivery->body = body;
                delivery->isError = isError;
            },
            useCache, HttpRequest::Type::GET, "", true);
    }

    // The transfers end first, then one frame runs the callbacks. Without the step a finished
    // reply would not be seen.
    void deliver() {
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step();
    }

    TestHttpServer server;
};

// The body goes out as given, and it is its presence that brings the content-encoding header. The
// GET with an empty body must not carry one.
TEST_F(RequestWrapperTest, PostsTheBodyWithTheDeflateHeaderOnlyWhenThereIsABody) {
    Delivery withBody, empty;
    auto record = [](Delivery* d) {
        return [d](const std::string& body, bool isError) {
            ++d->calls;
            d->body = body;
            d->isError = isError;
        };
    };
    server.setHandler([](const TestHttpServer::Request& r) { return Reply(200, "got " + r.body); });
    RequestWrapper::sendRequest(server.url("/up").c_str(), record(&withBody), false, HttpRequest::Type::POST,
                                "eJw=", true);
    RequestWrapper::sendRequest(server.url("/get").c_str(), record(&empty), false, HttpRequest::Type::GET, "", true);
    deliver();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-encoding"), "deflate");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].headers.count("content-encoding"), 0u);
    EXPECT_EQ(withBody.body, "got eJw=");
    EXPECT_FALSE(withBody.isError);
    EXPECT_EQ(empty.calls, 1);
}

TEST_F(RequestWrapperTest, CachedReplyCompletesInsideTheCallWithoutTraffic) {
    server.setHandler([](const TestHttpServer::Request&) { return Reply(200, "{\"id\":\"42\"}"); });
    Delivery first, second;
    get(server.url("/me?fields=id"), &first);
    deliver();
    ASSERT_EQ(first.calls, 1);

    engine::testing::LogCapture log;
    get(server.url("/me?fields=id"), &second);
    // No deliver comes before this check, so the count of 1 shows that the callback ran inside the
    // call.
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.body, "{\"id\":\"42\"}");
    EXPECT_FALSE(second.isError);
    EXPECT_EQ(server.requests().size(), 1u);
    // "Received" is logged before "Send" here, because the kept reply is delivered while the
    // sending call is still under way.
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message.rfind("Received Http: ", 0), 0u);
    EXPECT_EQ(lines[1].message.rfind("Send Http: ", 0), 0u);
}

TEST_F(RequestWrapperTest, AnsweredRequestsCompleteInsideTheCallAndOthersGoOut) {
    server.setHandler([](const TestHttpServer::Request&) { return Reply(200, "from the network"); });
    const std::string answeredUrl = server.url("/answered");
    std::vector<std::string> asked;
    // The hook sees each url first: a string is taken as the reply body, and nullopt lets the
    // request go to the network.
    RequestWrapper::SetReplyAnswerForTesting([&](const std::string& url) -> std::optional<std::string> {
        asked.push_back(url);
        if (url != answeredUrl) return std::nullopt;
        return std::string("{\"error\":1}");
    });
    Delivery answered, sent;
    get(answeredUrl, &answered, false);
    EXPECT_EQ(answered.calls, 1);
    EXPECT_EQ(answered.body, "{\"error\":1}");
    // An answer from the hook is judged like a network reply, so the "error" member in its body
    // marks it as an error.
    EXPECT_TRUE(answered.isError);
    EXPECT_TRUE(RequestWrapper::cached().empty());

    get(server.url("/sent"), &sent, false);
    EXPECT_EQ(sent.calls, 0);
    deliver();
    EXPECT_EQ(sent.calls, 1);
    EXPECT_EQ(sent.body, "from the network");
    // The hook was asked once per request, in sending order, also for the one it let through.
    EXPECT_EQ(asked, (std::vector<std::string>{answeredUrl, server.url("/sent")}));
    ASSERT_EQ(server.requests().size(), 1u);
}

TEST_F(RequestWrapperTest, FailuresAreDeliveredAsErrorsAndNeverCached) {
    struct Case {
        const char* path;
        Reply reply;
    };
    // Four ways to fail: a bad status, a good status whose body reports an error, a connection
    // dropped without a reply, and a body that breaks off. None of them may be kept, or a passing
    // fault would be repeated from the cache.
    const Case cases[] = {{"/status", Reply(500, "busy")},
                          {"/flagged", Reply(200, "{\"error\":{\"code\":190}}")},
                          {"/dropped", Reply(200, "x", {}, Reply::Kind::Drop)},
                          {"/cut", Reply(200, "0123456789", {}, Reply::Kind::CutBody)}};
    server.setHandler([&](const TestHttpServer::Request& r) {
        for (const Case& c : cases)
            if (r.target == c.path) return c.reply;
        return Reply(404);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Delivery delivery;
        get(server.url(c.path), &delivery);
        deliver();
        EXPECT_EQ(delivery.calls, 1);
        EXPECT_TRUE(delivery.isError);
    }
    EXPECT_TRUE(RequestWrapper::cached().empty());
    // A second try goes to the network again.
    Delivery again;
    get(server.url("/status"), &again);
    // Still no call before deliver, so the retry was not served from the cache. That makes five
    // requests: the four cases and this one.
    EXPECT_EQ(again.calls, 0);
    deliver();
    EXPECT_EQ(server.requests().size(), std::size(cases) + 1);
}

// The cache is filled only when a reply arrives, so a second request for the same url goes out
// while the first is under way. Each caller gets its own reply, but the later one does not replace
// what is kept.
TEST_F(RequestWrapperTest, TwoRequestsInFlightBothGoOutAndTheFirstReplyStays) {
    std::atomic<int> served{0};
    // Replies are numbered by arrival: the first request served gets "one" and any later one
    // "two".
    server.setHandler([&](const TestHttpServer::Request&) { return Reply(200, ++served == 1 ? "one" : "two"); });
    Delivery a, b, c;
    get(server.url("/friends"), &a);
    get(server.url("/friends"), &b);
    deliver();
    EXPECT_EQ(a.body, "one");
    EXPECT_EQ(b.body, "two");
    get(server.url("/friends"), &c);
    EXPECT_EQ(c.body, "one");
    EXPECT_EQ(server.requests().size(), 2u);
}

// The two /me urls differ only in their token and still take two entries, so one user's reply is
// not served to another. The request made without the cache is delivered but not kept.
TEST_F(RequestWrapperTest, CacheKeyIsTheWholeUrlAndUncachedRequestsLeaveIt) {
    server.setHandler([](const TestHttpServer::Request& r) { return Reply(200, r.target); });
    Delivery a, b, c;
    get(server.url("/me?access_token=AAA"), &a);
    get(server.url("/me?access_token=BBB"), &b);
    get(server.url("/pic"), &c, false);
    deliver();
    EXPECT_EQ(RequestWrapper::cached().size(), 2u);
    EXPECT_EQ(RequestWrapper::cached().count(server.url("/pic")), 0u);
}

TEST_F(RequestWrapperTest, AFullCacheStillDeliversButKeepsNoMore) {
    server.setHandler([](const TestHttpServer::Request& r) { return Reply(200, r.target); });
    // One request more than the cache can hold. The paths run from /n0 to /n512, which puts the
    // limit at 512. The vector gets its full size at once, because growing it later would
    // invalidate the pointers handed to the callbacks.
    std::vector<Delivery> deliveries(RequestWrapper::kMaxCachedReplies + 1);
    for (size_t i = 0; i < deliveries.size(); ++i) get(server.url("/n" + std::to_string(i)), &deliveries[i]);
    deliver();
    EXPECT_EQ(RequestWrapper::cached().size(), RequestWrapper::kMaxCachedReplies);
    EXPECT_EQ(deliveries.back().calls, 1);
    EXPECT_EQ(deliveries.back().body, "/n512");
    // A full cache keeps its old entries and turns the new one away.
    EXPECT_EQ(RequestWrapper::cached().count(server.url("/n512")), 0u);
}

TEST_F(RequestWrapperTest, LogNeverCarriesTheAccessToken) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://graph.example/me?access_token=SECRET", "https://graph.example/me?access_token=<hidden>"},
        {"https://g/me?fields=id&access_token=SECRET&limit=5", "https://g/me?fields=id&access_token=<hidden>&limit=5"},
        {"https://g//me/friends?access_token=SECRET#frag", "https://g//me/friends?access_token=<hidden>#frag"},
        {"https://g/a?access_token=S1&b=1&access_token=S2",
         "https://g/a?access_token=<hidden>&b=1&access_token=<hidden>"},
        {"https://g/me", "https://g/me"},
    };
    // The token's value is hidden up to the next & or #, and whatever follows stays readable.
    // Every token in the url is covered, not just the first.
    for (const auto& [url, masked] : cases) EXPECT_EQ(RequestWrapper::maskedUrl(url), masked);

    engine::testing::LogCapture log;
    // The 2000 letters added to the url below continue the token's value, so they have to vanish
    // together with it.
    Delivery delivery;
    get(server.url("/me?access_token=SECRET") + std::string(2000, 'x'), &delivery, false);
    deliver();
    EXPECT_FALSE(log.contains("SECRET"));
    EXPECT_TRUE(log.contains("access_token=<hidden>"));
    // The logged text is cut at 1024 characters. With the 15 of the longer prefix, no line may
    // exceed 1039.
    for (const auto& line : log.lines()) EXPECT_LE(line.message.size(), std::string("Received Http: ").size() + 1024);
}

// Copies the facts to compare out of the reply, so the Dictionary pointer is not used after the
// callback has ended.
struct JsonDelivery {
    int calls = 0;
    bool isNull = true;
    size_t members = 0;
    std::string id;
    bool isError = false;
};

// For JSON replies "error" counts only as a member of the root object. The word inside a text, or
// a member nested under "data", is no error. Anything that is not an object gives null and an
// error, while a 503 with a valid object still hands the object over, marked as an error. Of the
// nine cases /object, /empty and /nested are good.
TEST_F(RequestWrapperTest, JsonRepliesAreObjectsAndErrorsAreTopLevelOrFailedTransfers) {
    struct Case {
        const char* path;
        Reply reply;
        bool isNull;
        bool isError;
        size_t members;
    };
    const Case cases[] = {
        {"/object", Reply(200, "{\"id\":\"42\",\"note\":\"no error here\"}"), false, false, 2},
        {"/empty", Reply(200, "{}"), false, false, 0},
        {"/nested", Reply(200, "{\"data\":{\"error\":1}}"), false, false, 1},
        {"/error", Reply(200, "{\"error\":{\"code\":190}}"), false, true, 1},
        {"/array", Reply(200, "[1,2]"), true, true, 0},
        {"/text", Reply(200, "not json"), true, true, 0},
        {"/nothing", Reply(200, ""), true, true, 0},
        {"/status", Reply(503, "{\"busy\":true}"), false, true, 1},
        {"/dropped", Reply(200, "{}", {}, Reply::Kind::Drop), true, true, 0},
    };
    server.setHandler([&](const TestHttpServer::Request& r) {
        for (const Case& c : cases)
            if (r.target == c.path) return c.reply;
        return Reply(404);
    });
    // Sized once before the loop, since each callback keeps a pointer to its element until
    // deliver.
    std::vector<JsonDelivery> deliveries(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        JsonDelivery* d = &deliveries[i];
        // All requests are under way together, so each callback must find its own element whatever
        // order the replies come in.
        RequestWrapper::sendRequestHandleJson(
            server.url(cases[i].path).c_str(),
            [d](engine::Dictionary* reply, bool isError) {
                ++d->calls;
                d->isNull = reply == nullptr;
                d->members = reply ? reply->count() : 0;
                d->isError = isError;
            },
            true, HttpRequest::Type::GET, "", false);
    }
    deliver();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(deliveries[i].calls, 1);
        EXPECT_EQ(deliveries[i].isNull, cases[i].isNull);
        EXPECT_EQ(deliveries[i].isError, cases[i].isError);
        EXPECT_EQ(deliveries[i].members, cases[i].members);
    }
    // Only the good objects were kept.
    EXPECT_EQ(RequestWrapper::cached().size(), 3u);
}

TEST_F(RequestWrapperTest, CachedJsonReplyIsParsedAgainInsideTheCall) {
    server.setHandler([](const TestHttpServer::Request&) { return Reply(200, "{\"id\":\"42\"}"); });
    std::vector<std::string> ids;
    // A failed ASSERT leaves only this lambda, not the test. The missing id then fails the
    // comparison at the end.
    auto record = [&](engine::Dictionary* reply, bool isError) {
        ASSERT_TRUE(reply);
        EXPECT_FALSE(isError);
        ids.push_back(static_cast<engine::String*>(reply->objectForKey("id"))->getString());
    };
    RequestWrapper::sendRequestHandleJson(server.url("/me").c_str(), record, true, HttpRequest::Type::GET, "", false);
    deliver();
    // No deliver follows, so the second "42" must come from inside this call. The callback is
    // again given a Dictionary, while the server has seen a single request.
    RequestWrapper::sendRequestHandleJson(server.url("/me").c_str(), record, true, HttpRequest::Type::GET, "", false);
    EXPECT_EQ(ids, (std::vector<std::string>{"42", "42"}));
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
