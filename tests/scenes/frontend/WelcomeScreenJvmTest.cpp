#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "services/JniJavaBridge.h"
#include "services/TestJvm.h"

namespace {

// The map of a player who is not logged in, with the app's Java side played by the stand-ins on the
// test VM and the game server by the local fake.
class WelcomeScreenJvmTest : public MapServerTest {
protected:
    // The base fixture goes first because the JNI bridge has to replace the one in use before it.
    // The pointer java is nulled with that change, so tests here cannot script answers through it.
    void SetUp() override {
        MapServerTest::SetUp();
        TestJvm::env();
        JavaBridge::setInstance(std::make_unique<JniJavaBridge>());
        java = nullptr;
        FBUserDefault::getInstance()->setUser("");
        TestJvm::callVoid("plinkora/JubravaActivity", "setOnline", "(Z)V", JNI_TRUE);
        setToken(nullptr);
        // Drops what the setup itself caused, so that a test starts with an empty record.
        TestJvm::takeCalls();
    }
    // Token and online state live in the VM, not in the fixture, and would otherwise carry over
    // into the next test.
    void TearDown() override {
        setToken(nullptr);
        TestJvm::callVoid("plinkora/JubravaActivity", "setOnline", "(Z)V", JNI_FALSE);
        MapServerTest::TearDown();
    }
    // A null token is passed on as a Java null, meaning no login. The local reference is deleted
    // by hand because this native thread does not return to Java, which is what would normally
    // free it.
    static void setToken(const char* token) {
        JNIEnv* env = TestJvm::env();
        jstring value = token ? env->NewStringUTF(token) : nullptr;
        TestJvm::callVoid("plinkora/Facebook", "setToken", "(Ljava/lang/String;)V", value);
        if (value) env->DeleteLocalRef(value);
    }
    // Matches the whole entry, arguments included, so a login with other permissions does not
    // count.
    static bool called(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    void tap(engine::Node* node) {
        runner.tap(centreOf(node));
        runner.step();
    }
};

TEST_F(WelcomeScreenJvmTest, LogInFromTheConnectPopupThenLogOutFromTheSettings) {
    LevelsMapLayer* map = buildMap();
    deliver();
    ASSERT_TRUE(map->getFacebookVisibility());

    map->connectFcebookButtonClicked(nullptr);
    runner.advance(1.f);
    tap(map->getPopupLoginButton());
    EXPECT_TRUE(called(TestJvm::takeCalls(), "Facebook.Login user_friends, public_profile"));
    EXPECT_FALSE(engine::EventDispatcher::getInstance().isEnabled());

    // Graph names the player; the server knows two finished levels of "1001".
    server.replyTo("/me?", R"({"id":"1001","first_name":"Ana"})");
    // The user's reply is queued before the levels' reply, in the order the login asks for them.
    // The token is set before answerLogin, so it is already there when the yes is handled.
    server.replyJson(R"({"fbid":"1001","coins":80,"is_new":false,"legal":true})");
    server.replyJson(levelsReply(0, R"({"l":-1,"t":-1,"c":0},{"l":0,"t":3,"c":1000},{"l":1,"t":2,"c":800})"));
    setToken("EAABsecretToken42");
    TestJvm::callVoid("plinkora/Facebook", "answerLogin", "(Z)V", JNI_TRUE);
    // Several rounds are needed, as one answer leads to the next request: the name, the user, then
    // the levels.
    for (int i = 0; i < 4; ++i) deliver();
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1001");
    EXPECT_FALSE(map->isLoginPending());
    EXPECT_FALSE(map->getFacebookVisibility());
    EXPECT_TRUE(showsStars(map, 1));
    EXPECT_TRUE(map->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());

    map->openSettingsMenuButtonClicked(nullptr);
    runner.advance(1.f);
    TestJvm::takeCalls();
    // Counted before the logout, so that any later request shows up as a difference.
    const size_t requests = server.received().size();
    tap(map->getSettingsPopup()->getChildByName("facebook_st_btn"));
    runner.advance(1.f);
    deliver();
    EXPECT_TRUE(called(TestJvm::takeCalls(), "Facebook.Logout"));
    // The logged-out player: no user, the connect button, the device's own (empty) progress, and
    // nothing sent to the server in the name of "1001".
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "");
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
    EXPECT_TRUE(map->getFacebookVisibility());
    EXPECT_FALSE(showsStars(map, 0));
    EXPECT_EQ(server.received().size(), requests);
    EXPECT_TRUE(map->getScrollView()->isTouchEnabled());
}

}  // namespace

namespace {

TEST_F(WelcomeScreenJvmTest, TheGameServicesPopupsButtonsReachTheActivitysScreens) {
    LevelsMapLayer* map = buildMap();
    deliver();
    map->GooglePlayServicesClicked(nullptr);
    runner.advance(1.f);
    BasePopUp* popup = map->getGameServicesPopup();
    ASSERT_TRUE(popup);
    TestJvm::takeCalls();
    tap(popup->getChildByName("achievements_btn"));
    tap(popup->getChildByName("leaderboard_btn"));
    // Both calls are read at once. The second tap can land only because the first button leaves
    // the popup open.
    const std::vector<std::string> calls = TestJvm::takeCalls();
    EXPECT_TRUE(called(calls, "JubravaActivity.showAchievements"));
    EXPECT_TRUE(called(calls, "JubravaActivity.showLeaderBoard"));
    EXPECT_TRUE(popup->m_isOpen);
}

}  // namespace
