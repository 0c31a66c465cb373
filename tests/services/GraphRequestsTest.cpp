/*
 * Checks the Graph calls for requests, feed posts and deletions by their exact targets and bodies
 * and by the codes they give back. The handler answers from next, so a test sets next, makes the
 * call and runs deliver() before it changes next again. record() gives a callback that appends its
 * code to done in the order the answers come.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ServicesTest.h"
#include "TestHttpServer.h"
#include "engine/HttpClient.h"
#include "services/GraphRequests.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"

namespace {

using engine::testing::TestHttpServer;
using Reply = TestHttpServer::Reply;

class GraphRequestsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ServiceSettings::setGraphUrl(server.url(""));
        // The quote and the plus sign make missing escapes visible: they become %22 and %2B in a
        // URL or form value, and the quote needs a backslash inside JSON.
        java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string("T\"k+1")));
        server.setHandler([this](const TestHttpServer::Request&) { return next; });
        client = RazuzezEvuder::getInstance();
    }
    void TearDown() override {
        // The handler reads next from this fixture, so no transfer may still be running when the
        // fixture goes away.
        engine::HttpClient::getInstance()->waitForTransfers();
        ServicesTest::TearDown();
    }
    void deliver() {
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step();
    }
    std::vector<fbEErrorCode> done;
    RazuzezEvuder::DoneCallback record() {
        return [this](const fbEErrorCode& code) { done.push_back(code); };
    }

    TestHttpServer server;
    Reply next{200, ""};
    RazuzezEvuder* client = nullptr;
};

// The limit counts characters, not bytes. Åsa-Öhrstr has 10 characters but 12 bytes in UTF-8, and
// a cut after 10 bytes would give only Åsa-Öhrs. A space before the limit ends the name earlier,
// as in Ann Lee.
TEST_F(GraphRequestsTest, FirstNamesAreCutAtSpacesAndTenCharactersWithoutSplittingCharacters) {
    EXPECT_EQ(GraphRequests::firstNameOf("Bartholomews Brown", 10), "Bartholome");
    EXPECT_EQ(GraphRequests::firstNameOf("Ann", 10), "Ann");
    EXPECT_EQ(GraphRequests::firstNameOf("Ann Lee", 10), "Ann");
    EXPECT_EQ(GraphRequests::firstNameOf("Åsa-Öhrströmer Berg", 10), "Åsa-Öhrstr");
    EXPECT_EQ(GraphRequests::firstNameOf("", 10), "");
}

// Two of the four elements are kept. 12 has no sender, and 14 has a sender without a name and an
// object without an id, so both are dropped. 13 has no receiver, which leaves toId empty, and its
// unknown action type poke becomes fbRequestOther.
TEST_F(GraphRequestsTest, RequestsAreReadElementByElement) {
    next = Reply(200, R"({"data":[)"
                      R"({"id":"11","from":{"id":"2002","name":"Bo Ek"},"to":{"id":"1001","name":"Ana"},)"
                      R"("data":"life","object":{"id":"77"},"action_type":"askfor"},)"
                      R"({"id":"12","to":{"id":"1001"}},)"
                      R"({"id":"13","from":{"id":"3003","name":"Cy"},"action_type":"poke"},)"
                      R"({"id":"14","from":{"id":"3003"},"object":{"name":"no id"}}]})");
    std::vector<fbSRequest> requests;
    fbEErrorCode code = fbErrorFailed;
    client->fbGetRequests([&](const std::vector<fbSRequest>& list, const fbEErrorCode& c) {
        requests = list;
        code = c;
    });
    deliver();
    EXPECT_EQ(server.requests().at(0).target,
              "//me/apprequests?fields=id,to,data,from,action_type,object.id&access_token=T%22k%2B1");
    EXPECT_EQ(code, fbErrorSuccess);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fromFirstName, "Bo");
    EXPECT_EQ(requests[0].toName, "Ana");
    EXPECT_EQ(requests[0].objectId, "77");
    EXPECT_EQ(requests[0].data, "life");
    EXPECT_EQ(requests[0].actionType, fbRequestAskFor);
    EXPECT_EQ(requests[1].id, "13");
    EXPECT_EQ(requests[1].toId, "");
    EXPECT_EQ(requests[1].actionType, fbRequestOther);
}

// Success needs an id in the reply: a 200 with an empty body fails just as a dropped connection
// does. The body lists the fields in the reverse of no simple order, caption first and link last,
// and a space is written as %20, not as a plus sign.
TEST_F(GraphRequestsTest, TheFeedBodyIsFormEncodedAndOnlyAConfirmedPostSucceeds) {
    next = Reply(200, R"({"id":"1_2"})");
    client->fbUploadFeed({"http://x/y?a=1&b=2", "p", "My name", "cap", "d", "hi there"}, record());
    deliver();
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "//me/feed?access_token=T%22k%2B1");
    EXPECT_EQ(request.body,
              "caption=cap&message=hi%20there&description=d&name=My%20name&picture=p&link=http%3A%2F%2Fx%2Fy%3Fa%3D1%26b%3D2");
    next = Reply(200, "");
    client->fbUploadFeed({}, record());
    deliver();
    next = Reply(200, "", {}, Reply::Kind::Drop);
    client->fbUploadFeed({}, record());
    deliver();
    EXPECT_EQ(done, (std::vector<fbEErrorCode>{fbErrorSuccess, fbErrorFailed, fbErrorFailed}));
}

// The body is compared without trimming, so even a line break after true makes the deletion fail.
TEST_F(GraphRequestsTest, ADeleteSucceedsOnlyOnExactlyTrue) {
    const std::pair<std::string, fbEErrorCode> cases[] = {
        {"true", fbErrorSuccess}, {"true\n", fbErrorFailed}, {"", fbErrorFailed}, {R"({"error":{}})", fbErrorFailed}};
    for (const auto& [body, code] : cases) {
        next = Reply(200, body);
        client->fbDeleteRequest("11", record());
        deliver();
        EXPECT_EQ(done.back(), code) << body;
    }
    EXPECT_EQ(server.requests().at(0).method, "DELETE");
    EXPECT_EQ(server.requests().at(0).target, "//11?access_token=T%22k%2B1");
    // An id with a path in it would change which object is addressed. It is refused inside the
    // call, and the request count below stays at the number of cases.
    client->fbDeleteRequest("11/../me", record());
    EXPECT_EQ(done.back(), fbErrorFailed);
    deliver();
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

// An id passes as digits or as two groups of digits joined by an underscore. The other three are
// left out and the rest of the batch still goes ahead, so success does not mean that the whole
// list was deleted.
TEST_F(GraphRequestsTest, ABatchDeleteEncodesItsItemsLikeAFormAndLeavesOutBadIds) {
    engine::testing::LogCapture log;
    next = Reply(200, R"([{"code":200}])");
    client->fbDeleteBatchRequest({"11", "x&y=1", "12_1001", "13_", "14_x/../me"}, record());
    deliver();
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.target, "/");
    // Inside the items the token is escaped for JSON only; the percent encoding comes once, over
    // the finished text.
    const std::string items = R"([{"method":"DELETE","relative_url":"11?access_token=T\"k+1"},)"
                              R"({"method":"DELETE","relative_url":"12_1001?access_token=T\"k+1"}])";
    std::string encoded;
    // The unsigned type matters: isalnum() must not get a negative value, and %02X then gives two
    // digits. With the percent sign and the end mark that fills the four bytes of hex.
    for (unsigned char c : items) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    EXPECT_EQ(request.body, "access_token=T%22k%2B1&batch=" + encoded);
    EXPECT_EQ(done, std::vector<fbEErrorCode>{fbErrorSuccess});
    EXPECT_FALSE(log.contains("T\"k+1"));
    next = Reply(503, "");
    // An empty list is still sent, as the encoded empty array %5B%5D, and the 503 then decides the
    // code.
    client->fbDeleteBatchRequest({}, record());
    deliver();
    EXPECT_EQ(server.requests().at(1).body, "access_token=T%22k%2B1&batch=%5B%5D");
    EXPECT_EQ(done.back(), fbErrorFailed);
}

}  // namespace
