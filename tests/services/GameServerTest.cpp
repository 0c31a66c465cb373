/*
 * Runs the real server client against a local HTTP server that records each decoded request and
 * plays back scripted replies. A test stores a user and balance, scripts the replies, starts a
 * call, and then lets deliver finish the transfer and run the callback. The checks cover the
 * request body, the callback's result and what is left in the stores: confirmed coins, offline
 * coins, last user and token. Confirmed and offline coins together make the wallet's count, so
 * many cases trace how a reply moves coins from one to the other.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FakeGameServer.h"
#include "FreshStore.h"
#include "LogCapture.h"
#include "ServicesTest.h"
#include "app/FBUserDefault.h"
#include "board/Boost.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/ProtectedStorage.h"
#include "engine/UserDefault.h"
#include "codes/EPurchaseProduct.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "services/Wallet.h"

namespace {

using Reply = engine::testing::TestHttpServer::Reply;
constexpr const char* kToken = "EAABsecretToken42";

// The code starts as success, so a test that expects a failure passes only if the callback wrote
// it. A test that expects success needs calls as well, to know that an answer came.
struct Update {
    int calls = 0;
    buUpdateData data;
    fbEErrorCode code = fbErrorSuccess;
};

class GameServerTest : public ServicesTest {
protected:
    // The address and token key are set before the client is fetched, and each test has a server
    // of its own. The scripted token and connection let requests go out; tests that need them
    // missing override the answers.
    void SetUp() override {
        ServicesTest::SetUp();
        ServiceSettings::setGameServerUrl(server.baseUrl());
        ServiceSettings::setTokenKey(FakeGameServer::kTestKey);
        java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string(kToken)));
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        client = RazuzezEvuder::getInstance();
    }
    void TearDown() override {
        // Held replies are released first, or the wait on the next line could never end after a
        // test that stopped half way. The transfers must finish here because the server member is
        // destroyed after TearDown.
        server.server.releaseReplies();
        engine::HttpClient::getInstance()->waitForTransfers();
        ServicesTest::TearDown();
    }
    // Waiting ends the network part, but the callback runs in the frame step that follows. Most
    // callbacks here write to a test's local variables, so call this before those go out of scope.
    void deliver() {
        engine::HttpClient::getInstance()->waitForTransfers();
        runner.step();
    }
    // A returning user "1001" with 30 confirmed coins.
    void returningUser(int offlineCoins = 0) {
        FBUserDefault::getInstance()->setUser("1001");
        engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, "1001");
        FBUserDefault::getInstance()->setIntegerForKey("coins", 30);
        FBUserDefault::getInstance()->setIntegerForKey("offline_coins", offlineCoins);
    }
    // The callback keeps the bare pointer, so the Update must live until the reply has been
    // delivered. One Update may serve several calls, and its count then adds up.
    void update(Update* into, std::vector<buSLevelData> rows = {}, int reset = 0, int diff = 0) {
        client->buUpdateServerData(rows, reset, diff, [into](const buUpdateData& data, const fbEErrorCode& code) {
            ++into->calls;
            into->data = data;
            into->code = code;
        });
    }
    // The store user's levels as the next reply gives them.
    std::pair<buSMyLevelsData, fbEErrorCode> levelStars() {
        // Starts as failed, so a callback that never ran cannot pass for a success. Capturing the
        // local by reference works because deliver runs before the return.
        std::pair<buSMyLevelsData, fbEErrorCode> result{{}, fbErrorFailed};
        client->buGetServersData([&](const buSMyLevelsData& data, const fbEErrorCode& c) { result = {data, c}; });
        deliver();
        return result;
    }
    static int offline() { return FBUserDefault::getInstance()->getIntegerForKey("offline_coins", 0); }
    // The fallback equals the balance returningUser stores, so 30 is what a reply that leaves the
    // coins alone reads as.
    static int coins() { return FBUserDefault::getInstance()->getIntegerForKey("coins", 30); }
    static std::string lastUser() {
        return engine::UserDefault::getInstance()->getStringForKey(RazuzezEvuder::kLastUserKey, "");
    }
    // The body with the encrypted token (checked apart) taken out.
    static std::string withoutToken(const std::string& json) {
        // Works only when the token is the first member; any other body comes back unchanged. The
        // cut ends at the next quote, so {"token":"abc","r":"0"} becomes {"token":"*","r":"0"}.
        const std::string head = "{\"token\":\"";
        if (json.compare(0, head.size(), head) != 0) return json;
        const size_t end = json.find('"', head.size());
        return "{\"token\":\"*" + json.substr(end);
    }

    FakeGameServer server;
    RazuzezEvuder* client = nullptr;
};

TEST_F(GameServerTest, UpdateUserSendsTheExactBodyWithEncryptedTokenAndDeflateHeader) {
    returningUser(25);
    Update result;
    // Each row is level, stars, score. The stored 25 offline coins and this change of -14 travel
    // as one sum, so c_diff is 11.
    update(&result, {{4, 3, 900}, {5, 1, 450}}, 2, -14);
    deliver();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/1.1/morvane/updateUser");
    EXPECT_EQ(received[0].contentEncoding, "deflate");
    EXPECT_EQ(received[0].token, kToken);
    // The body is compared as text, so the order of the members counts, and so does sending r and
    // c_diff as strings while the row values are numbers.
    EXPECT_EQ(withoutToken(received[0].json),
              "{\"token\":\"*\",\"scores\":[{\"c\":900,\"t\":3,\"l\":4},{\"c\":450,\"t\":1,\"l\":5}],\"r\":\"2\","
              "\"c_diff\":\"11\"}");
    EXPECT_EQ(result.calls, 1);
}

TEST_F(GameServerTest, NoRowsGiveAnEmptyArrayAndOfflineCoinsOnlyTravelForAStoreUser) {
    FBUserDefault::getInstance()->setIntegerForKey("offline_coins", 8);  // anonymous: not the server's
    Update result;
    update(&result);
    deliver();
    // The 8 offline coins stay out of c_diff because no user is set. Using at(0) makes the test
    // fail with an exception if no request arrived.
    EXPECT_EQ(withoutToken(server.received().at(0).json), "{\"token\":\"*\",\"scores\":[],\"r\":\"0\",\"c_diff\":\"0\"}");
}

// One scripted reply and the state it must leave for a returning user who starts with 30 confirmed
// and 6 offline coins.
struct ReplyCase {
    const char* name;
    Reply reply;
    fbEErrorCode code;
    int coins;
    int offline;
    const char* lastUser;
};

class UpdateReplyTest : public GameServerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UpdateReplyTest, ChangesTheStoredStateOnlyAsTheReplyAllows) {
    const ReplyCase& c = GetParam();
    returningUser(6);
    server.reply(c.reply);
    Update result;
    update(&result);
    deliver();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(offline(), c.offline);
    EXPECT_EQ(lastUser(), c.lastUser);
    const auto stored = engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey);
    // The token goes to protected storage only after a successful reply. With nothing stored,
    // value_or makes the next check pass, since this line has already settled whether a token may
    // be there.
    EXPECT_EQ(stored.has_value(), c.code == fbErrorSuccess);
    EXPECT_EQ(stored.value_or(kToken), kToken);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(RazuzezEvuder::kLastTokenKey, ""), "");
}

// A legal reply replaces the balance and settles the 6 offline coins that were sent; one that is
// not legal sets the balance but keeps the 6. The number 1 does not count as true, so it leaves
// the 6 as well. A new user's reply succeeds without touching coins, and another user's id changes
// only the last user. 2147483647, the largest 32-bit int, is accepted and one more is refused; 0
// is a valid balance. The failing replies change nothing, even a status 500 with a readable body.
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateReplyTest,
    ::testing::Values(
        ReplyCase{"Legal", Reply(200, R"({"fbid":"1001","coins":120,"is_new":false,"legal":true})"), fbErrorSuccess,
                  120, 0, "1001"},
        ReplyCase{"NotLegal", Reply(200, R"({"fbid":"1001","coins":40,"legal":false})"), fbErrorSuccess, 40, 6,
                  "1001"},
        ReplyCase{"NumbersForBooleans", Reply(200, R"({"fbid":"1001","coins":50,"legal":1})"), fbErrorSuccess, 50,
                  6, "1001"},
        ReplyCase{"NewUser", Reply(200, R"({"fbid":"1001","coins":50,"is_new":true,"legal":true})"),
                  fbErrorSuccess, 30, 6, "1001"},
        ReplyCase{"OtherUser", Reply(200, R"({"fbid":"2002","coins":5,"legal":true})"), fbErrorSuccess, 30, 6,
                  "2002"},
        ReplyCase{"NoCoins", Reply(200, R"({"fbid":"1001","legal":true})"), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"NegativeCoins", Reply(200, R"({"fbid":"1001","coins":-5,"legal":true})"), fbErrorFailed, 30, 6,
                  "1001"},
        ReplyCase{"CoinsBeyondTheWallet", Reply(200, R"({"fbid":"1001","coins":1e12,"legal":true})"), fbErrorFailed,
                  30, 6, "1001"},
        ReplyCase{"CoinsJustBeyondTheWallet", Reply(200, R"({"fbid":"1001","coins":2147483648,"legal":true})"),
                  fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"MostCoinsTheWalletHolds", Reply(200, R"({"fbid":"1001","coins":2147483647,"legal":true})"),
                  fbErrorSuccess, 2147483647, 0, "1001"},
        ReplyCase{"ZeroCoins", Reply(200, R"({"fbid":"1001","coins":0,"legal":true})"), fbErrorSuccess, 0, 0, "1001"},
        ReplyCase{"NoFbid", Reply(200, R"({"coins":99})"), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"WrongTypes", Reply(200, R"({"fbid":1001,"coins":"7"})"), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"BadId", Reply(200, R"({"fbid":"10/../01","coins":7})"), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"Error", Reply(200, R"({"error":"bad token","fbid":"1001","coins":1})"), fbErrorFailed, 30, 6,
                  "1001"},
        ReplyCase{"Malformed", Reply(200, "{\"fbid\":\"1001\","), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"EmptyBody", Reply(200, ""), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"ServerError", Reply(500, R"({"fbid":"1001","coins":1})"), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"Dropped", Reply(200, "", {}, Reply::Kind::Drop), fbErrorFailed, 30, 6, "1001"},
        ReplyCase{"CutOff", Reply(200, R"({"fbid":"1001","coins":120})", {}, Reply::Kind::CutBody), fbErrorFailed,
                  30, 6, "1001"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(GameServerTest, WithoutATokenNothingIsSent) {
    java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string()));
    Update result;
    update(&result);
    // Checked before deliver, so the failure has to be reported inside the call itself, with no
    // frame in between.
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, fbErrorFailed);
    ServiceSettings::setTokenKey("");
    java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string(kToken)));
    update(&result);
    EXPECT_EQ(result.calls, 2);
    EXPECT_EQ(result.code, fbErrorFailed);
    // Gives a request sent by mistake time to arrive, so that the empty list below means
    // something.
    deliver();
    EXPECT_TRUE(server.received().empty());
}

TEST_F(GameServerTest, TheStoredTokenIsUsedAndAPlainCopyMovesToProtectedStorage) {
    java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string()));
    engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastTokenKey, "OLDTOKEN");
    Update result;
    update(&result);
    deliver();
    EXPECT_EQ(server.received().at(0).token, "OLDTOKEN");
    // No reply is scripted, so the server answers with an empty object: the move must not depend
    // on a successful update. hasKey shows that the entry itself is gone, not merely blanked.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(RazuzezEvuder::kLastTokenKey));
    EXPECT_EQ(engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey).value_or(""), "OLDTOKEN");
}

// The plain copy must be gone from the store's files, not only from its table, even when the game
// is killed right after the move (no clean close).
TEST_F(GameServerTest, AMovedTokenLeavesNoCopyInTheStoreFilesWhenTheGameIsKilledRightAfter) {
    // Long and distinctive, so a search through raw file contents will not match it by chance.
    const std::string token = "EAABplainOldToken" + std::string(64, 'Q');
    engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastTokenKey, token);
    // Writes the plain copy to disk, so there is something in the files for the move to erase.
    engine::UserDefault::getInstance()->flush();
    engine::UserDefault::resetInstance();  // no connection may cross the fork
    // A fork copies unwritten output buffers, which could then be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the store afresh and reading the token does the move. SIGKILL cannot be
        // caught, so no destructor or exit handler tidies up, and the child never returns into the
        // test runner.
        RazuzezEvuder::storedToken();
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The files are searched before the parent uses the plain store again, so this sees what the
    // killed process left behind. The protected copy must have survived the kill too, or the move
    // would have lost the token.
    EXPECT_FALSE(engine::testing::storeFilesContain(engine::FileUtils::getInstance()->getWritablePath(), token));
    EXPECT_EQ(engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey).value_or(""), token);
}

TEST_F(GameServerTest, TheTokenIsNeverLogged) {
    // Capturing starts before the request, so the log covers the whole exchange.
    engine::testing::LogCapture log;
    returningUser();
    server.replyJson(R"({"fbid":"1001","coins":30})");
    Update result;
    update(&result);
    deliver();
    // Success matters here: an update that failed early might never have handled the token, and
    // the log check would prove little.
    EXPECT_EQ(result.code, fbErrorSuccess);
    EXPECT_FALSE(log.contains(kToken));
}

// The wallet starts at 30 + 10 = 40 and the 5 found coins make 45. The first update already
// carries the 10, so the second may send only the 5; sending 15 would credit the 10 twice. Once
// both are answered nothing is offline and the count is still 45.
TEST_F(GameServerTest, OverlappingUpdatesCarryEachOfflineCoinOnce) {
    returningUser(10);
    server.replyJson(R"({"fbid":"1001","coins":45,"legal":true})");
    server.replyJson(R"({"fbid":"1001","coins":45,"legal":true})");
    Update first, second;
    update(&first);
    Wallet::getInstance()->FoundCoins(5, "Map");  // a second update, before the first is answered
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 45);
    deliver();
    // A second wait and step, in case a request or its answer is still outstanding after the
    // first.
    engine::HttpClient::getInstance()->waitForTransfers();
    runner.step();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].json.find("\"c_diff\":\"10\""), std::string::npos);
    EXPECT_NE(received[1].json.find("\"c_diff\":\"5\""), std::string::npos);
    EXPECT_EQ(offline(), 0);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 45);
}

TEST_F(GameServerTest, CoinsFoundWhileAnUpdateTravelsStayForTheNext) {
    returningUser(10);
    server.replyJson(R"({"fbid":"1001","coins":40,"legal":true})");
    Update result;
    update(&result);
    FBUserDefault::getInstance()->setIntegerForKey("offline_coins", 13);  // found meanwhile, not yet sent
    deliver();
    // Only the 10 coins that were sent are taken off, so 13 - 10 = 3 remain and the wallet shows
    // 40 + 3 = 43. Clearing the offline coins instead would lose those 3.
    EXPECT_EQ(offline(), 3);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 43);
}

// A scripted reply, the status the buyer must be told and the bombs owned afterwards.
struct PurchaseCase {
    const char* name;
    Reply reply;
    ECoinsPurchaseStatus status;
    int bombs;
};

class WalletServerTest : public GameServerTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(WalletServerTest, APurchaseWithAUserIsDecidedByTheServer) {
    const PurchaseCase& c = GetParam();
    returningUser();
    server.reply(c.reply);
    std::vector<ECoinsPurchaseStatus> statuses;
    Wallet::getInstance()->BuyProduct(ProductBomb, [&](ECoinsPurchaseStatus s) { statuses.push_back(s); }, "Test");
    // Nothing is decided until the reply is delivered, so the callback must not have run yet.
    EXPECT_TRUE(statuses.empty());
    deliver();
    EXPECT_EQ(statuses, std::vector<ECoinsPurchaseStatus>{c.status});
    // The price of 10 travels as a negative change; there are no offline coins to add to it.
    EXPECT_NE(server.received().at(0).json.find("\"c_diff\":\"-10\""), std::string::npos);
    Boost bombs(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
    bombs.Load();
    EXPECT_EQ(bombs.GetCount(), c.bombs);
}

// The refused case has 30 coins against a price of 10, so it is the legal flag that decides, not
// the balance. The server error is reported as a missing connection, and neither case grants a
// bomb.
INSTANTIATE_TEST_SUITE_P(
    Replies, WalletServerTest,
    ::testing::Values(PurchaseCase{"Legal", Reply(200, R"({"fbid":"1001","coins":20,"legal":true})"),
                                   CoinsPurchaseBought, 1},
                      PurchaseCase{"Refused", Reply(200, R"({"fbid":"1001","coins":30,"legal":false})"),
                                   CoinsPurchaseNotEnoughCoins, 0},
                      PurchaseCase{"Error", Reply(503, ""), CoinsPurchaseNoConnection, 0}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });

TEST_F(GameServerTest, ASlowReplyArrivesWhenTheServerAnswers) {
    returningUser();
    // Must come before the update, or the reply could be on its way already.
    server.server.holdReplies();
    server.replyJson(R"({"fbid":"1001","coins":77})");
    Update result;
    update(&result);
    // Once the request has reached the server, the five frames below really do pass with an answer
    // outstanding.
    server.server.waitForRequests(1);
    runner.step(5);
    EXPECT_EQ(result.calls, 0);
    server.server.releaseReplies();
    deliver();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(coins(), 77);
}

// The reply holds five rows, and only the first and last are kept. The others lack a score, are
// not an object, or give the level as a string. A bad row is skipped without failing the reply, so
// index 1 is level 6.
TEST_F(GameServerTest, LevelStarsAreAskedForTheStoreUserAndReadRowByRow) {
    FBUserDefault::getInstance()->setUser("1001");
    server.replyJson(
        R"({"data":{"r":2,"coin":55,"score":[{"l":3,"t":2,"c":700},{"l":4,"t":1},7,{"l":"5","t":1,"c":1},{"l":6,"t":3,"c":990}]}})");
    const auto [levels, code] = levelStars();
    EXPECT_EQ(server.received().at(0).path, "/1.1/morvane/getListLevelStars");
    EXPECT_EQ(server.received().at(0).json, "{\"fbid\":\"1001\"}");
    EXPECT_EQ(code, fbErrorSuccess);
    EXPECT_EQ(levels.resetCount, 2);
    EXPECT_EQ(levels.coins, 55);
    ASSERT_EQ(levels.levels.size(), 2u);
    EXPECT_EQ(levels.levels[1].level, 6);
    EXPECT_EQ(levels.levels[1].score, 990);
}

TEST_F(GameServerTest, ALevelStarsBalanceTheWalletCannotHoldCountsAsAbsent) {
    FBUserDefault::getInstance()->setUser("1001");
    const std::pair<const char*, int> cases[] = {{"-5", 0}, {"1e12", 0}, {"2147483648", 0}, {"2147483647", 2147483647}};
    for (const auto& [coin, expected] : cases) {
        // The coin text is pasted in unquoted, so the client sees a JSON number, 1e12 included. A
        // balance out of range reads as 0 while the rows and reset count are kept, whereas
        // updateUser fails the whole reply for the same value.
        server.replyJson(std::string(R"({"data":{"r":1,"coin":)") + coin + R"(,"score":[{"l":3,"t":2,"c":700}]}})");
        const auto [levels, code] = levelStars();
        EXPECT_EQ(code, fbErrorSuccess) << coin;
        EXPECT_EQ(levels.coins, expected) << coin;
        EXPECT_EQ(levels.resetCount, 1) << coin;
        EXPECT_EQ(levels.levels.size(), 1u) << coin;
    }
}

TEST_F(GameServerTest, LevelStarsFailWithoutUserOrData) {
    int calls = 0;
    // Starts as success, so both failures below must come from the callback.
    fbEErrorCode code = fbErrorSuccess;
    auto record = [&](const buSMyLevelsData&, const fbEErrorCode& c) {
        ++calls;
        code = c;
    };
    client->buGetServersData(record);
    // Without a user the callback runs inside the call and nothing is sent. With one, the request
    // goes out and fails because its reply has no data member.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, fbErrorFailed);
    EXPECT_TRUE(server.received().empty());
    FBUserDefault::getInstance()->setUser("1001");
    server.replyJson(R"({"ok":true})");
    client->buGetServersData(record);
    deliver();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(code, fbErrorFailed);
}

TEST_F(GameServerTest, ServerTimeIsReadFromItsDigits) {
    server.replyJson(R"({"time":"1700000000123"})");
    server.replyJson(R"({"time":1700000000})");
    server.replyJson(R"({"time":"17x"})");
    std::vector<uint64_t> times;
    // Delivering inside the loop finishes one request before the next, so the times line up with
    // the scripted replies.
    for (int i = 0; i < 3; ++i) {
        client->buGetServerTime([&](uint64_t t) { times.push_back(t); });
        deliver();
    }
    // Only a string made up of digits counts. A bare number and a string with a stray letter both
    // give 0, and the first value needs more than 32 bits.
    EXPECT_EQ(times, (std::vector<uint64_t>{1700000000123ull, 0, 0}));
    EXPECT_EQ(server.received().at(0).method, "GET");
    EXPECT_EQ(server.received().at(0).path, "/1.1/morvane/getTime");
}

}  // namespace
