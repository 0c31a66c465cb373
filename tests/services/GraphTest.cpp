/*
 * Checks user info, friends, scores and levels as they pass through the Graph and game server
 * calls. Both base addresses point to one fake server, so queued replies and received requests
 * form a single sequence across the two services. Some calls start a further request from a
 * callback, which is why deliver() runs several rounds. Good user info and friend lists are
 * cached, so a test that asks again has to reckon with an answer that needs no request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeGameServer.h"
#include "ServicesTest.h"
#include "TestCertificate.h"
#include "TestHttpServer.h"
#include "app/FBUserDefault.h"
#include "engine/HttpClient.h"
#include "engine/ProtectedStorage.h"
#include "services/RazuzezEvuder.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"

namespace {

using engine::testing::TestHttpServer;
using Reply = TestHttpServer::Reply;
// The plus sign and the slash have to appear as %2B and %2F in a URL, so an unescaped token fails
// the path checks.
constexpr const char* kToken = "EAAB+tok/en";

// Starts with a success code, so the failure tests cannot pass on a callback that never ran.
struct Info {
    int calls = 0;
    fbSBasicUserInfo info;
    fbEErrorCode code = fbErrorSuccess;
};

class GraphTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ServiceSettings::setGameServerUrl(server.baseUrl());
        ServiceSettings::setGraphUrl(server.baseUrl());
        ServiceSettings::setTokenKey(FakeGameServer::kTestKey);
        java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string(kToken)));
        client = RazuzezEvuder::getInstance();
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->waitForTransfers();
        // The HTTP client is shared between tests, so a CA file left in place would affect the
        // next one.
        engine::HttpClient::getInstance()->setCaFile("");
        ServicesTest::TearDown();
    }
    void deliver() {
        // A callback may send the next request of a chain, which then needs its own wait and
        // frame. The longest chain here has three requests: user info, friends and scores.
        for (int i = 0; i < 4; ++i) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
    }
    void userInfo(const std::string& id, Info* into) {
        client->fbGetBasicUserInfo(id, [into](const fbSBasicUserInfo& info, const fbEErrorCode& code) {
            ++into->calls;
            into->info = info;
            into->code = code;
        });
    }

    FakeGameServer server;
    RazuzezEvuder* client = nullptr;
};

// Graph calls go out uncompressed, and the gender female is read as 1.
TEST_F(GraphTest, UserInfoGoesToTheDoubleSlashPathAndIsReadFieldByField) {
    server.replyJson(R"({"id":"1001","first_name":"Ana","last_name":"Lind","locale":"sv_SE","name":"Ana Lind",)"
                     R"("username":"ana","gender":"female"})");
    Info result;
    userInfo("me", &result);
    deliver();
    ASSERT_EQ(result.calls, 1);
    EXPECT_EQ(server.received().at(0).path, "//me?access_token=EAAB%2Btok%2Fen");
    EXPECT_EQ(server.received().at(0).contentEncoding, "");
    EXPECT_EQ(result.code, fbErrorSuccess);
    EXPECT_EQ(result.info.id, "1001");
    EXPECT_EQ(result.info.firstName, "Ana");
    EXPECT_EQ(result.info.lastName, "Lind");
    EXPECT_EQ(result.info.locale, "sv_SE");
    EXPECT_EQ(result.info.name, "Ana Lind");
    EXPECT_EQ(result.info.username, "ana");
    EXPECT_EQ(result.info.gender, 1);

    // The same request again comes from the cache, inside the call.
    Info again;
    // No deliver() follows, because a cached answer calls back before the call returns. The single
    // received request confirms it.
    userInfo("me", &again);
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(again.info.name, "Ana Lind");
    EXPECT_EQ(server.received().size(), 1u);
}

// Only a numeric subcode is looked up: 463 means an expired session, while the string "463" is a
// plain failure like an unknown number or a body that is not JSON.
TEST_F(GraphTest, ErrorSubcodesBecomeTokenCodesAndErrorsAreNotCached) {
    const std::pair<const char*, fbEErrorCode> cases[] = {
        {R"({"error":{"error_subcode":463}})", fbErrorSessionExpired},
        {R"({"error":{"error_subcode":458}})", fbErrorNotLoggedIn},
        {R"({"error":{"error_subcode":467}})", fbErrorTokenInvalid},
        {R"({"error":{"error_subcode":100}})", fbErrorFailed},
        {R"({"error":{"error_subcode":"463"}})", fbErrorFailed},
        {R"({"error":"plain"})", fbErrorFailed},
        {"not json", fbErrorFailed},
    };
    for (const auto& [body, code] : cases) {
        // Stored anew for each case, since a refused token removes it.
        engine::ProtectedStorage::getInstance()->store(RazuzezEvuder::kLastTokenKey, "old");
        server.replyJson(body);
        Info result;
        userInfo("2002", &result);
        deliver();
        EXPECT_EQ(result.calls, 1) << body;
        EXPECT_EQ(result.code, code) << body;
        EXPECT_EQ(result.info.id, "") << body;
        // A refused token is forgotten; other failures keep it.
        EXPECT_EQ(engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey).has_value(),
                  code == fbErrorFailed)
            << body;
    }
    // The same id is asked for each time, so a cached error would leave fewer requests than cases.
    EXPECT_EQ(server.received().size(), std::size(cases));
    EXPECT_EQ(server.received().at(0).path, "//2002?access_token=EAAB%2Btok%2Fen");
}

// The ids would alter the path or query, are empty, or are too long at 35 digits. The callback
// holds a pointer to a local of the loop body, so the refusal has to come inside the call.
TEST_F(GraphTest, IdsThatAreNotNumbersAreNeverSent) {
    for (const char* id : {"", "12/../me", "1001?x=1", "12345678901234567890123456789012345"}) {
        Info result;
        userInfo(id, &result);
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(result.code, fbErrorFailed);
    }
    deliver();
    EXPECT_TRUE(server.received().empty());
}

// A friend without a name is kept with an empty one, but an entry without a usable id is dropped:
// Nobody, the 5 and x/y. The link to the next page is not followed, so one request is all that is
// sent.
TEST_F(GraphTest, PlayingFriendsKeepTheFirstPageAndSkipFriendsWithoutAnId) {
    server.replyJson(R"({"data":[{"id":"2002","name":"Bo"},{"id":"3003"},{"name":"Nobody"},5,{"id":"x/y"}],)"
                     R"("paging":{"next":"http://elsewhere"}})");
    std::vector<fbSFriendsList> friends;
    client->fbGetPlayingFriends([&](const std::vector<fbSFriendsList>& list) { friends = list; });
    deliver();
    EXPECT_EQ(server.received().at(0).path, "//v2.2/me/friends?access_token=EAAB%2Btok%2Fen");
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].name, "Bo");
    EXPECT_EQ(friends[1].id, "3003");
    EXPECT_EQ(friends[1].name, "");
    EXPECT_EQ(server.received().size(), 1u);
}

// The reply does hold a friend, yet the callback stays uncalled. A caller must not wait for it.
TEST_F(GraphTest, InvitableFriendsAreAskedForButNeverAnswered) {
    server.replyJson(R"({"data":[{"id":"2002","name":"Bo"}]})");
    int calls = 0;
    client->fbGetFriends([&](const std::vector<fbSFriendsList>&) { ++calls; });
    deliver();
    EXPECT_EQ(server.received().at(0).path, "//v2.0/me/invitable_friends?access_token=EAAB%2Btok%2Fen");
    EXPECT_EQ(calls, 0);
}

// The player's id comes from the first reply and leads the list sent to the game server, with the
// friends after it. Of the five score rows, 3003 has no score and two have an fbid that is not a
// number, so 2002 and 1001 remain in the order of the reply.
TEST_F(GraphTest, FriendsHighScoresAskForThePlayerFirstThenEachFriend) {
    server.replyJson(R"({"id":"1001","name":"Ana"})");
    server.replyJson(R"({"data":[{"id":"2002","name":"Bo"},{"id":"3003","name":"Cy"}]})");
    server.replyJson(R"({"data":[{"fbid":"2002","name":"Bo","score":900},{"fbid":"3003","name":"Cy"},)"
                     R"({"fbid":"1001","name":"Ana","score":450},{"fbid":"../me","name":"X","score":990},)"
                     R"({"fbid":"","name":"Y","score":980}]})");
    std::vector<buSFriendsScoreForLevel> scores;
    client->buGetFriendsHighScores(12, [&](const std::vector<buSFriendsScoreForLevel>& list) { scores = list; });
    deliver();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].path, "/1.1/morvane/getListHighScores");
    EXPECT_EQ(received[2].contentEncoding, "deflate");
    EXPECT_EQ(received[2].json, R"({"level":12,"from":0,"to":20,"friends":["1001","2002","3003"]})");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].score, 900);
    EXPECT_EQ(scores[1].fbid, "1001");
}

// A level given as the string "7" drops its row, and so does an fbid with a query or a trailing
// space, which leaves only 2002.
TEST_F(GraphTest, FriendsLevelsListTheFriendsAndNothingIsSentWithoutThem) {
    server.replyJson(R"({"data":[{"id":"2002"},{"id":"3003"}]})");
    server.replyJson(R"({"data":[{"fbid":"2002","level":41},{"fbid":"3003","level":"7"},)"
                     R"({"fbid":"40?x=1","level":9},{"fbid":"5005 ","level":9}]})");
    std::vector<buSFriendsLevels> levels;
    client->buGetFriendsLevels([&](const std::vector<buSFriendsLevels>& list) { levels = list; });
    deliver();
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.received()[1].json, R"({"fbid":["2002","3003"]})");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].level, 41);

    // Without this the friends would come from the cache and the empty list would never be asked
    // for.
    RequestWrapper::resetCache();
    server.replyJson(R"({"data":[]})");
    int calls = 0;
    client->buGetFriendsLevels([&](const std::vector<buSFriendsLevels>& list) {
        ++calls;
        EXPECT_TRUE(list.empty());
    });
    deliver();
    EXPECT_EQ(calls, 1);
    // Two requests from before plus the friends request. With no friends there is no levels
    // request, but the callback still comes, once and with an empty list.
    EXPECT_EQ(server.received().size(), 3u);
}

// The chain ends at its first link: no friends or scores are requested, and the caller gets one
// empty list instead of silence.
TEST_F(GraphTest, HighScoresFailWhenTheUserInfoFails) {
    server.replyJson(R"({"error":{"code":1}})");
    int calls = 0;
    client->buGetFriendsHighScores(3, [&](const std::vector<buSFriendsScoreForLevel>& list) {
        ++calls;
        EXPECT_TRUE(list.empty());
    });
    deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.received().size(), 1u);
}

// Leaves the fake server out, since its test starts an HTTPS server of its own.
class GraphHttpsFixture : public ServicesTest {
protected:
    void TearDown() override {
        engine::HttpClient::getInstance()->waitForTransfers();
        engine::HttpClient::getInstance()->setCaFile("");
        ServicesTest::TearDown();
    }
};

TEST_F(GraphHttpsFixture, UserInfoOverHttpsTrustsOnlyTheGivenCertificate) {
    engine::testing::TestCertificate certificate({"localhost"}, {"127.0.0.1"});
    // Made for the same host names as the first, so trust in the issuer is the only difference
    // between the two attempts.
    engine::testing::TestCertificate stranger({"localhost"}, {"127.0.0.1"});
    TestHttpServer https(&certificate);
    https.setHandler([](const TestHttpServer::Request&) { return Reply(200, R"({"id":"1001","name":"Ana"})"); });
    ServiceSettings::setGraphUrl(https.url(""));
    java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string("tok")));

    std::vector<fbEErrorCode> codes;
    // The wait and the frame are inside, so the code of one attempt is recorded before the CA file
    // changes for the next.
    auto ask = [&] {
        RazuzezEvuder::getInstance()->fbGetBasicUserInfo(
            "1001", [&](const fbSBasicUserInfo&, const fbEErrorCode& code) { codes.push_back(code); });
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step();
    };
    engine::HttpClient::getInstance()->setCaFile(stranger.certificateFile());
    ask();
    engine::HttpClient::getInstance()->setCaFile(certificate.certificateFile());
    ask();
    EXPECT_EQ(codes, (std::vector<fbEErrorCode>{fbErrorFailed, fbErrorSuccess}));
    // The first attempt failed during the TLS handshake, before a request with the token in its
    // URL could be sent.
    EXPECT_EQ(https.requests().size(), 1u);
}

}  // namespace
