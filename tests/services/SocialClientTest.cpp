/*
 * Tests the social client's logins, app requests, sharing and stored player without a JVM or a
 * network. The Java side is the recording host back-end, and one fake server stands in for both
 * Graph and the game server. A test starts a call, plays Java's answer, often from a second
 * thread, and then steps frames until the callback has put its code into a list. A login goes on
 * from Java's answer to Graph and then to the game server, so it needs several rounds of transfers
 * and frames. While the client waits for Java, the scene is dimmed and event dispatch is off.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "FakeGameServer.h"
#include "ServicesTest.h"
#include "app/FBUserDefault.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/ProtectedStorage.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "services/RazuzezEvuder.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"
#include "services/Wallet.h"

namespace {

constexpr const char* kFacebook = "plinkora/Facebook";
// Graph's answer about the player the social login signed in.
constexpr const char* kMe = R"({"id":"1001","first_name":"Ana"})";

// Keeps each announced count in order, so that a test can look at the last one the listeners were
// told.
struct Coins : ICoinsCountChanged {
    void OnCoinsCountChanged(Wallet*, const int& count) override { seen.push_back(count); }
    std::vector<int> seen;
};

class SocialClientTest : public ServicesTest {
protected:
    void SetUp() override {
        // Must run first, since it resets ServiceSettings and the singletons: addresses set or a
        // client fetched before it would be lost.
        ServicesTest::SetUp();
        ServiceSettings::setGameServerUrl(server.baseUrl());
        // Both addresses lead to the same fake server, so its received() list counts Graph's
        // questions together with the game server's.
        ServiceSettings::setGraphUrl(server.baseUrl());
        ServiceSettings::setTokenKey(FakeGameServer::kTestKey);
        java->answer(kFacebook, "GetAccessToken", JavaResult(std::string("tok")));
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runner.step();
        client = RazuzezEvuder::getInstance();
    }
    void TearDown() override {
        // Transfers still running have to end before the base class resets the services and before
        // the server member is destroyed.
        engine::HttpClient::getInstance()->waitForTransfers();
        // A test may end with the scene still dimmed, as the dimming test does, and the dispatcher
        // would then stay off for the next one.
        engine::EventDispatcher::getInstance().setEnabled(true);
        ServicesTest::TearDown();
    }
    void deliver() {
        // One round is not enough for a login, as each frame can start the next request. The first
        // frame picks up Java's answer and asks Graph, the second takes Graph's reply and asks the
        // game server, and the third takes that reply and runs the callback.
        for (int i = 0; i < 3; ++i) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
    }
    static void javaAnswersLogin(bool success) {
        // The answer comes from another thread, as it would from Java. Joining makes sure it has
        // been handed over before the test steps a frame; the callback itself runs in that frame.
        std::thread javaThread([success] { RazuzezEvuder::loginFinished(success); });
        javaThread.join();
    }
    // The scene is created empty and no test adds anything to it, so a child can only be the
    // dimming layer.
    bool dimmed() const { return scene->getChildrenCount() > 0; }
    std::vector<fbEErrorCode> codes;
    RazuzezEvuder::LoginCallback record() {
        return [this](const fbEErrorCode& code) { codes.push_back(code); };
    }

    FakeGameServer server;
    engine::Scene* scene = nullptr;
    RazuzezEvuder* client = nullptr;
};

TEST_F(SocialClientTest, AReturningUsersLoginTakesTheServersCoinsAndSwitchesTheStore) {
    // Makes 1001 the last player on this device, so the login below is that of a returning user.
    engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, "1001");
    server.replyTo("/me?", kMe);
    server.replyJson(R"({"fbid":"1001","coins":80,"is_new":false,"legal":true})");
    client->fbLoginWrapper("user_friends, public_profile", record());
    EXPECT_EQ(java->callsOf(kFacebook, "Login").at(0).args,
              std::vector<JavaArg>{std::string("user_friends, public_profile")});
    EXPECT_TRUE(dimmed());
    EXPECT_FALSE(engine::EventDispatcher::getInstance().isEnabled());
    runner.step(3);
    javaAnswersLogin(true);
    deliver();
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorSuccess});
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1001");
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 80);
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(FBUserDefault::getInstance()->getIntegerForKey("offline_coins", -1), 0);
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    EXPECT_EQ(java->callsOf("plinkora/Analytics", "setUser").at(0).args, std::vector<JavaArg>{std::string("1001")});
}

TEST_F(SocialClientTest, ANewUserGetsTheBalanceAndThirtyAsFoundCoinsThenZeroConfirmed) {
    server.replyTo("/me?", kMe);
    server.replyJson(R"({"fbid":"1001","coins":0,"is_new":true})");
    Coins coins;
    Wallet::getInstance()->AddDelegate(&coins);
    client->fbLoginWrapper("user_friends, public_profile", record());
    javaAnswersLogin(true);
    deliver();
    // The listener lives on this function's stack, so it must be taken off the wallet before the
    // test ends.
    Wallet::getInstance()->RemoveDelegate(&coins);
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorSuccess});
    const int balance = FBUserDefault::getInstance()->getIntegerForKey("offline_coins", 0);
    // A fresh store starts with 30 coins and a new user gets 30 more. The sum of 60 waits under
    // "offline_coins", while "coins" holds the 0 the server reported.
    EXPECT_EQ(balance, 30 + 30);
    EXPECT_EQ(FBUserDefault::getInstance()->getIntegerForKey("coins", -1), 0);
    // Only the last announcement is fixed; how many come before it is left open.
    ASSERT_GE(coins.seen.size(), 2u);
    EXPECT_EQ(coins.seen.back(), balance);
}

TEST_F(SocialClientTest, AFailedLoginOrSyncChangesNothingAndSendsNothingForTheLogin) {
    client->fbLoginWrapper("p", record());
    javaAnswersLogin(false);
    deliver();
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorFailed});
    // After Java reports a failed login, neither Graph nor the game server may be asked.
    EXPECT_TRUE(server.received().empty());

    server.replyTo("/me?", kMe);
    // Here Graph names the player, but the game server replies without the player's data, so the
    // login fails at its last step.
    server.replyJson(R"({"error":"down"})");
    client->fbLoginWrapper("p", record());
    javaAnswersLogin(true);
    deliver();
    EXPECT_EQ(codes.back(), fbErrorFailed);
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "");
    // 30 is the balance of a fresh store, so nothing was added or taken.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30);
}

// The game server must sign in the player the social login signed in: a reply for another player,
// or no own id from Graph, fails the login and takes nothing of the reply.
TEST_F(SocialClientTest, ALoginTheServerAnswersForAnotherPlayerFailsAndTakesNothing) {
    // The stored last user agrees with the game server's reply, and only Graph's id, 1001,
    // differs. The login must therefore be judged by Graph's answer and not by the stored user.
    engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, "2002");
    server.replyTo("/me?", kMe);
    server.replyJson(R"({"fbid":"2002","coins":500,"is_new":false,"legal":true})");
    client->fbLoginWrapper("p", record());
    javaAnswersLogin(true);
    deliver();
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorFailed});
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "");
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30);
    EXPECT_FALSE(engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey).has_value());

    // Graph cannot name the player: the game server is not asked.
    RequestWrapper::resetCache();
    // The list still holds the requests of the first part, so the check below counts from here.
    const size_t asked = server.received().size();
    server.replyTo("/me?", R"({"error":{"code":1}})");
    client->fbLoginWrapper("p", record());
    javaAnswersLogin(true);
    deliver();
    EXPECT_EQ(codes.back(), fbErrorFailed);
    // The one extra request is the question to Graph.
    EXPECT_EQ(server.received().size(), asked + 1);
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "");
}

TEST_F(SocialClientTest, ALoginThatNeverAnswersFailsAfterTheTimeOutAndReleasesTheScreen) {
    client->fbLogin("p", record());
    // Stops one second short of the limit, and the advance of two seconds below then ends one
    // second past it.
    runner.advance(RazuzezEvuder::kJavaAnswerTimeout - 1.f);
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(dimmed());
    runner.advance(2.f);
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorFailed});
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    // A late answer does not reach the next login.
    javaAnswersLogin(true);
    client->fbLogin("p", record());
    runner.step(3);
    // Still only the time-out's failure: had the late answer been kept, the second login would
    // have taken it as its own and added a code.
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(SocialClientTest, DimmingIsHeldOnceAndCanBeShownAgain) {
    client->SetRunningSceneEnabled(false);
    // Dimming is a state and not a count: two calls add one layer, and a single call with true
    // removes it.
    client->SetRunningSceneEnabled(false);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    client->SetRunningSceneEnabled(true);
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    client->SetRunningSceneEnabled(false);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getLocalZOrder(), 100);
}

TEST_F(SocialClientTest, LoginStatusLogoutAndTheStoredToken) {
    java->answer(kFacebook, "IsLoggedIn", JavaResult(true));
    std::vector<fbELoginStatus> statuses;
    client->fbIsLoggedIn([&](const fbELoginStatus& s) { statuses.push_back(s); });
    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(false));
    client->fbIsLoggedIn([&](const fbELoginStatus& s) { statuses.push_back(s); });
    EXPECT_EQ(statuses, (std::vector<fbELoginStatus>{fbLoggedIn, fbNotLoggedIn}));
    // Without a connection the client reports "not logged in" by itself, so Java was asked only
    // the first time.
    EXPECT_EQ(java->callsOf(kFacebook, "IsLoggedIn").size(), 1u);

    // A logout Java refuses keeps the player; one it confirms leaves no user behind.
    FBUserDefault::getInstance()->setUser("1001");
    java->answer(kFacebook, "Logout", JavaResult(false));
    client->fbLogout(record());
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorFailed});
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1001");
    codes.clear();
    // Stored so that the check after the confirmed logout has a token to miss.
    engine::ProtectedStorage::getInstance()->store(RazuzezEvuder::kLastTokenKey, "old");
    java->answer(kFacebook, "Logout", JavaResult(true));
    client->fbLogout(record());
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorSuccess});
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "");
    EXPECT_FALSE(engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey));
    java->removeMethod(kFacebook, "Logout");
    client->fbLogout(record());
    // With the Java method missing the callback is not run, so the one code is still that of the
    // confirmed logout.
    EXPECT_EQ(codes.size(), 1u);

    // After logout no update goes out on a stored token.
    java->answer(kFacebook, "GetAccessToken", JavaResult(std::string()));
    // The failure is reported within the call itself, before any frame. The deliver() after it
    // gives a request that was sent all the same the time to reach the server.
    client->buUpdateServerData({}, 0, 0, [this](const buUpdateData&, const fbEErrorCode& c) { codes.push_back(c); });
    EXPECT_EQ(codes.back(), fbErrorFailed);
    deliver();
    EXPECT_TRUE(server.received().empty());
}

TEST_F(SocialClientTest, AnAppRequestPassesItsTextsAndComesBackFromTheJavaThread) {
    fbSSendRequest sent;
    std::vector<fbEErrorCode> results;
    // The null data text must reach Java as an empty string. Of the recipients only the ids are
    // passed, and the one with a quote in it is left out, which leaves "[2002]".
    client->fbSendRequestToFriends("Lives", "Help me", nullptr, fbRequestAskFor, "77", fbRequestFilterAppUsers,
                                   {{"2002", "Bo"}, {"x\"y", "Bad"}}, {},
                                   [&](const fbSSendRequest& request, const fbEErrorCode& code) {
                                       sent = request;
                                       results.push_back(code);
                                   });
    EXPECT_EQ(java->callsOf(kFacebook, "SendRequest").at(0).args,
              (std::vector<JavaArg>{std::string("Lives"), std::string("Help me"), std::string(), std::string("askfor"),
                                    std::string("77"), std::string("app_users"), std::string("[2002]"),
                                    std::string("[]")}));
    // The braces fill the recipient ids first and the request id second.
    std::thread javaThread([] { RazuzezEvuder::requestFinished(true, fbSSendRequest{{"2002"}, "555"}); });
    javaThread.join();
    runner.step();
    EXPECT_EQ(results, std::vector<fbEErrorCode>{fbErrorSuccess});
    EXPECT_EQ(sent.requestId, "555");
    EXPECT_EQ(sent.recipientIds, std::vector<std::string>{"2002"});
    EXPECT_FALSE(dimmed());
}

// A wait for Java that cannot end by itself ends within a frame: no dialog to ask (the method is
// missing), or Back on the dimmed scene. Either way the callback fails once and the scene is usable.
TEST_F(SocialClientTest, AWaitForJavaEndsByAMissingDialogOrByBack) {
    struct Case {
        const char* name;
        bool request;  // the app request's dialog, else the login's
        bool missing;  // the Java method is not there; else Java stays silent and Back is pressed
    };
    const Case cases[] = {
        {"login without the method", false, true},
        {"login cancelled by Back", false, false},
        {"app request without the method", true, true},
        {"app request cancelled by Back", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new back-end for each case brings back the method an earlier case removed. The client
        // stays the same, so a wait left open by one case would disturb the next.
        java = HostJavaBridge::install();
        if (c.missing) java->removeMethod(kFacebook, c.request ? "SendRequest" : "Login");
        codes.clear();
        if (c.request) {
            client->fbSendRequestToFriends("Lives", "Help me", "", fbRequestAskFor, "77", fbRequestFilterAppUsers, {},
                                           {}, [this](const fbSSendRequest&, const fbEErrorCode& code) {
                                               codes.push_back(code);
                                           });
        } else {
            client->fbLogin("p", record());
        }
        // This holds for a missing method too: the call does not undo the dimming itself, the
        // failure and the release come with the frame below.
        EXPECT_TRUE(dimmed());
        if (!c.missing) {
            // Five seconds of silence must not end the wait, so the failure that follows is due to
            // Back and not to the time-out.
            runner.advance(5.f);
            EXPECT_TRUE(codes.empty());
            runner.keyRelease(engine::KeyCode::Back);
        }
        runner.step();
        EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorFailed});
        EXPECT_FALSE(dimmed());
        EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
        // Nothing is left waiting: a later answer or Back changes nothing.
        runner.keyRelease(engine::KeyCode::Back);
        // Goes past the time-out, which would fail the callback a second time if the wait were
        // still open.
        runner.advance(RazuzezEvuder::kJavaAnswerTimeout + 1.f);
        EXPECT_EQ(codes.size(), 1u);
    }
}

// A login can start only online and where the platform has the social network's login.
TEST_F(SocialClientTest, ALoginCanStartOnlyOnlineWithTheNetworksLogin) {
    struct Case {
        const char* name;
        bool online;
        bool hasLogin;
        bool canLogin;
    };
    // Both conditions are needed, so each of the last two rows takes away just one of them.
    const Case cases[] = {
        {"online with the login", true, true, true},
        {"offline", false, true, false},
        {"online without the login", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        java = HostJavaBridge::install();
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(c.online));
        if (!c.hasLogin) java->removeMethod(kFacebook, "Login");
        // The client was fetched once in SetUp, so its answer has to follow the back-end installed
        // for this case and not one remembered from the last.
        EXPECT_EQ(client->fbCanLogin(), c.canLogin);
        EXPECT_TRUE(java->callsOf(kFacebook, "Login").empty()) << "asking starts no login";
    }
}

TEST_F(SocialClientTest, SharingAndInvitingPassTheirTextsToJava) {
    client->fbShare("Title", "Desc", "http://p/x.png", {"bubbles", "share", "score"});
    // The first text in the braces, "bubbles", is passed to Java last, after "share" and "score".
    EXPECT_EQ(java->callsOf(kFacebook, "ShareOnFacebook").at(0).args,
              (std::vector<JavaArg>{std::string("Title"), std::string("Desc"), std::string("http://p/x.png"),
                                    std::string("share"), std::string("score"), std::string("bubbles")}));
    java->answer(kFacebook, "ShareOnFacebook", JavaResult(true));
    client->fbOpenShareDialog("n", "c", "d", "l", "p", record());
    // Java has two methods of this name. The share above passes six texts and the dialog five, so
    // the signature is what tells them apart.
    EXPECT_EQ(java->callsOf(kFacebook, "ShareOnFacebook").at(1).signature,
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
    java->removeMethod(kFacebook, "ShareOnFacebook");
    client->fbOpenShareDialog("n", "c", "d", "l", "p", record());
    // One success from the first dialog and nothing from the second, whose Java method had been
    // removed.
    EXPECT_EQ(codes, std::vector<fbEErrorCode>{fbErrorSuccess});
    client->fbInviteFriends("t", "m", record());
    EXPECT_TRUE(java->callsOf(kFacebook, "InviteFriends").at(0).args.empty());
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(SocialClientTest, NotifiedRequestIdsAreSplitAtCommas) {
    java->answer(kFacebook, "GetOpenedRequestIds", JavaResult(std::string("11,12,")));
    // The text is cut at each comma, so the one at the end leaves an empty last entry.
    EXPECT_EQ(client->GetNotifiedRequestIds(), (std::vector<std::string>{"11", "12", ""}));
    java->answer(kFacebook, "GetOpenedRequestIds", JavaResult(std::string("11,../x")));
    // A piece that does not look like an id is dropped, and the ones before it are kept.
    EXPECT_EQ(client->GetNotifiedRequestIds(), std::vector<std::string>{"11"});
    java->answer(kFacebook, "GetOpenedRequestIds", JavaResult(std::string()));
    // An empty text means no ids at all, not a list with one empty entry.
    EXPECT_TRUE(client->GetNotifiedRequestIds().empty());
}

}  // namespace
