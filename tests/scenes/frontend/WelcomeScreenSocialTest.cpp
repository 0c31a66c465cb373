/*
 * Plays the login and logout of the running map from tap to result, with Java's answers scripted
 * and the game server's replies coming from the local fake. A login starts at the connect popup or
 * the settings toggle, stays pending while the map is locked, and ends when an answer arrives
 * through RazuzezEvuder::loginFinished or WelcomeScreen::OnFacebookLoginResult. The checks read
 * the map's state, the Java calls recorded since the last clearCalls and the requests the server
 * received. Effects show only after frames have run, so each action is followed by a step, an
 * advance or a deliver before its result is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapServerTest.h"
#include "engine/EventDispatcher.h"
#include "engine/ProtectedStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BasePopUp.h"

namespace {

using engine::ui::TouchEventType;

constexpr const char* kFacebook = "plinkora/Facebook";

// The connect popup of the top menu and the settings popup's social toggle, on the running map.
class WelcomeSocialTest : public MapServerTest {
protected:
    void SetUp() override {
        MapServerTest::SetUp();
        // The reply is queued before the map is built, because entering the map may already send
        // requests. With no scores and reset count 0 the player has nothing finished on the
        // server.
        server.replyJson(levelsReply(0, ""));
        map = buildMap();
        deliver();
        // Calls made during the entry are dropped, so a test counts only what it causes itself.
        // The scripted answers stay in force.
        java->clearCalls();
    }
    void TearDown() override {
        // An unanswered login keeps the map it started on; the answer lets it go.
        RazuzezEvuder::loginFinished(false);
        // These frames handle the answer while the map and the services still exist; the base
        // TearDown resets both bridges after that.
        runner.step(2);
        MapServerTest::TearDown();
    }
    void openConnectPopup() {
        // The handler is called directly, and the second of frames lets the popup finish opening,
        // so that a tap on its login button lands where the button rests.
        map->connectFcebookButtonClicked(nullptr);
        runner.advance(1.f);
        ASSERT_TRUE(map->getConnectPopup());
    }
    void tapLogin() {
        runner.tap(centreOf(map->getPopupLoginButton()));
        runner.step();
    }
    void openSettings() {
        map->openSettingsMenuButtonClicked(nullptr);
        runner.advance(1.f);
        ASSERT_TRUE(map->getSettingsPopup());
    }
    void tapSocialToggle() {
        runner.tap(centreOf(map->getSettingsPopup()->getChildByName("facebook_st_btn")));
        runner.step();
    }
    // The map as it shows a player whose login Java reports.
    void loggedIn() {
        // Scripted directly, since this loggedIn() hides the base fixture's loggedIn(bool) by
        // name.
        java->answer(kFacebook, "IsLoggedIn", JavaResult(true));
        map->setFacebookVisibility(false);
        runner.advance(1.f);
    }
    // Gives an empty string when the popup has no such text, so a comparison fails with a readable
    // value instead of a crash. The popup itself must not be null.
    static std::string title(ErrorPopup* error) {
        auto* text = dynamic_cast<engine::ui::Text*>(error->getChildByName("error_title"));
        return text ? text->getString() : "";
    }
    size_t logins() const { return java->callsOf(kFacebook, "Login").size(); }
    // Looks at the scroll view only. The event dispatcher is a second lock, which tests check on
    // its own where it matters.
    bool locked() const { return !map->getScrollView()->isTouchEnabled(); }

    LevelsMapLayer* map = nullptr;
};

TEST_F(WelcomeSocialTest, TheConnectPopupStylesItsFiveLabelsAndOpensOnce) {
    openConnectPopup();
    BasePopUp* popup = map->getConnectPopup();
    for (int tag : {6000, 6003, 6004}) {
        auto* label = dynamic_cast<engine::ui::Text*>(popup->getChildByTag(tag));
        ASSERT_TRUE(label) << tag;
        // The large font is scaled down: 215 * 0.2 draws at 43, close to the 40 of the unscaled
        // label below.
        EXPECT_FLOAT_EQ(label->getFontSize(), 215.f) << tag;
        EXPECT_FLOAT_EQ(label->getScale(), 0.2f) << tag;
    }
    auto* outside = dynamic_cast<engine::ui::Text*>(popup->getChildByTag(6005));
    ASSERT_TRUE(outside);
    EXPECT_FLOAT_EQ(outside->getFontSize(), 40.f);
    EXPECT_FLOAT_EQ(outside->getScale(), 1.f);
    EXPECT_TRUE(map->isPopupOpen());

    // A second tap, while open and while closing, builds nothing new.
    map->connectFcebookButtonClicked(nullptr);
    EXPECT_EQ(map->getConnectPopup(), popup);
    // Closing takes time: the map keeps its pointer to the popup until the animation ends, which
    // is why a tap in between must find the same object and the pointer is null only after the
    // advance.
    popup->CloseWithPresetCallback();
    map->connectFcebookButtonClicked(nullptr);
    EXPECT_EQ(map->getConnectPopup(), popup);
    runner.advance(1.f);
    EXPECT_EQ(map->getConnectPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
    EXPECT_FALSE(locked());
}

TEST_F(WelcomeSocialTest, ALoginKeepsTheMapLockedUntilItsAnswerAndASecondLoginWaits) {
    openConnectPopup();
    tapLogin();
    EXPECT_EQ(logins(), 1u);
    EXPECT_TRUE(map->isLoginPending());
    EXPECT_FALSE(map->getFacebookVisibility());
    // The connect popup's close runs meanwhile and must not hand the map back.
    runner.advance(1.f);
    EXPECT_EQ(map->getConnectPopup(), nullptr);
    EXPECT_TRUE(locked());
    EXPECT_FALSE(engine::EventDispatcher::getInstance().isEnabled());
    // No second login from the toggle, the map's own button or a new connect popup.
    map->FacebookLoginClicked(nullptr, TouchEventType::Ended);
    map->ConnectToFacebookClicked(nullptr, TouchEventType::Ended);
    EXPECT_EQ(logins(), 1u);

    // Java says yes, the game server's update is still on its way: still locked.
    server.server.holdReplies();
    // One fake server answers both the Graph profile request and the game server's update, so the
    // profile's reply is bound to its path. Both are scripted before the login's answer sets the
    // requests off.
    server.replyTo("/me?", R"({"id":"1001","first_name":"Ana"})");
    server.replyJson(R"({"fbid":"1001","coins":30,"is_new":false,"legal":true})");
    java->answer(kFacebook, "IsLoggedIn", JavaResult(true));
    RazuzezEvuder::loginFinished(true);
    // These frames handle Java's answer but cannot finish the login, as the replies are held back.
    runner.step(2);
    EXPECT_TRUE(map->isLoginPending());
    EXPECT_TRUE(locked());
    // Must come before deliver(), which waits for the open transfers.
    server.server.releaseReplies();
    deliver();
    EXPECT_FALSE(map->isLoginPending());
    EXPECT_FALSE(locked());
    EXPECT_FALSE(openError(map));
    EXPECT_FALSE(map->getFacebookVisibility());
}

// The connect popup's answer: only 4 is a success, 1-3 are token errors.
struct LoginResultCase {
    fbEErrorCode code;
    bool success;
};

// Takes over the whole login fixture and adds the code under test as its parameter.
class WelcomeLoginResultTest : public WelcomeSocialTest, public ::testing::WithParamInterface<LoginResultCase> {};

TEST_P(WelcomeLoginResultTest, OnlyFourReloadsEveryOtherCodeShowsTheErrorAndTheConnectButtonAgain) {
    const LoginResultCase& c = GetParam();
    openConnectPopup();
    tapLogin();
    runner.advance(1.f);
    // Java reports a login for the failing codes too, so the outcome can depend only on the code
    // passed in.
    java->answer(kFacebook, "IsLoggedIn", JavaResult(true));
    // Clears the first Login as well: the check after the result sees only calls the result made,
    // and the count at the end sees only the retry.
    java->clearCalls();
    WelcomeScreen::OnFacebookLoginResult(c.code);
    runner.advance(1.f);
    EXPECT_FALSE(map->isLoginPending());
    // A question to Java about the login is the trace of a reload: a success asks it, an error
    // code does not.
    EXPECT_EQ(java->callsOf(kFacebook, "IsLoggedIn").empty(), !c.success);
    ErrorPopup* error = openError(map);
    if (c.success) {
        EXPECT_FALSE(error);
        EXPECT_FALSE(locked());
        EXPECT_FALSE(map->getFacebookVisibility());
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(title(error), "Failed to login");
    EXPECT_TRUE(map->getFacebookVisibility());
    // The lock passes from the login to the error popup and is lifted when that popup has closed.
    EXPECT_TRUE(locked());
    error->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    // The player may try again.
    map->connectFcebookButtonClicked(nullptr);
    runner.advance(1.f);
    tapLogin();
    EXPECT_EQ(java->callsOf(kFacebook, "Login").size(), 1u);
}

const LoginResultCase kLoginResults[] = {
    {fbErrorFailed, false}, {fbErrorSessionExpired, false}, {fbErrorNotLoggedIn, false},
    {fbErrorTokenInvalid, false}, {fbErrorSuccess, true},
};

INSTANTIATE_TEST_SUITE_P(Codes, WelcomeLoginResultTest, ::testing::ValuesIn(kLoginResults),
                         [](const ::testing::TestParamInfo<LoginResultCase>& info) {
                             // Names each run after its number, so the success case ends in
                             // "Code4". The names must be unique within the suite.
                             return "Code" + std::to_string(static_cast<int>(info.param.code));
                         });

TEST_F(WelcomeSocialTest, TheToggleWithoutALoginClosesTheSettingsAndRunsTheSameLogin) {
    openSettings();
    tapSocialToggle();
    EXPECT_EQ(logins(), 1u);
    EXPECT_TRUE(map->isLoginPending());
    runner.advance(1.f);
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
    EXPECT_TRUE(locked());
    // Here the refusal takes the full way from Java's callback, and must end in the same error as
    // a failing code handed straight to the screen.
    RazuzezEvuder::loginFinished(false);
    runner.advance(1.f);
    ASSERT_TRUE(openError(map));
    EXPECT_EQ(title(openError(map)), "Failed to login");
}

TEST_F(WelcomeSocialTest, LoggingOutFromTheSettingsShowsTheMapAsALoggedOutPlayer) {
    // Finished levels and a stored token give the logout something to remove; without them the
    // checks for an empty map and a missing token would pass anyway.
    finishLevels(3);
    loggedIn();
    engine::ProtectedStorage::getInstance()->store(RazuzezEvuder::kLastTokenKey, "EAABsecretToken42");
    openSettings();
    // A focused toggle is the one that is off, so unfocused here means logged in.
    EXPECT_FALSE(map->getSettingsPopup()->getChildByName("facebook_st_btn")->isFocused());
    java->answer(kFacebook, "Logout", JavaResult(true));
    // From here Java answers as it would after a logout: not logged in and with an empty token.
    java->answer(kFacebook, "IsLoggedIn", JavaResult(false));
    java->answer(kFacebook, "GetAccessToken", JavaResult(std::string()));
    const size_t requestsBefore = server.received().size();
    tapSocialToggle();
    runner.advance(1.f);
    deliver();
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
    EXPECT_TRUE(map->getFacebookVisibility());
    EXPECT_FALSE(locked());
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    // No user, no token: the map shows the logged-out store and nothing goes out for "1001".
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "");
    EXPECT_FALSE(engine::ProtectedStorage::getInstance()->read(RazuzezEvuder::kLastTokenKey));
    EXPECT_EQ(LevelsMapLayer::LastOpenIndex(), 0);
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getStarBatch()->getChildren().empty());
    EXPECT_EQ(LevelsMapLayerProbe(*map).getPendingRequests(), 0);
    EXPECT_EQ(server.received().size(), requestsBefore);
    // A reset of the logged-out player stays on the device.
    map->settingsResetDataClicked(nullptr, TouchEventType::Ended);
    map->YesButtonClicked(nullptr, TouchEventType::Ended);
    deliver();
    EXPECT_EQ(server.received().size(), requestsBefore);
}

TEST_F(WelcomeSocialTest, AFailedLogoutKeepsTheSettingsAsideUnderTheErrorAndTheLoginActive) {
    loggedIn();
    openSettings();
    java->answer(kFacebook, "Logout", JavaResult(false));
    tapSocialToggle();
    runner.advance(1.f);
    BasePopUp* settings = map->getSettingsPopup();
    ASSERT_TRUE(settings);
    ErrorPopup* error = openError(map);
    ASSERT_TRUE(error);
    EXPECT_EQ(title(error), "Facebook Error");
    EXPECT_FALSE(map->getFacebookVisibility());
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1001");
    // The settings popup is moved aside, not closed, and its sound button takes no touches while
    // the error is open. The social toggle has to come back enabled and fully opaque, or the
    // player could not try the logout again.
    EXPECT_EQ(settings->getPosition(), settings->m_secondaryPos);
    EXPECT_FALSE(settings->getChildByName("sound_btn")->isTouchEnabled());
    auto* toggle = settings->getChildByName("facebook_st_btn");
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->getOpacity(), 255);
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());

    error->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_EQ(settings->getPosition(), settings->m_openPos);
    EXPECT_TRUE(settings->getChildByName("sound_btn")->isTouchEnabled());
    EXPECT_TRUE(map->isSettingsOpen());
}

TEST_F(WelcomeSocialTest, ALogoutJavaCannotAnswerFailsAndLeavesTheSceneUsable) {
    loggedIn();
    openSettings();
    // With the method gone the bridge has no answer to give, which must count as a failed logout:
    // the user stays and input is enabled again.
    java->removeMethod(kFacebook, "Logout");
    tapSocialToggle();
    runner.advance(1.f);
    EXPECT_TRUE(openError(map));
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1001");
}

TEST_F(WelcomeSocialTest, AResetTellsTheServerItsCountOnlyWhenOnlineWithAUser) {
    // Collects the bodies of the update requests alone, in the order received, so other traffic
    // does not disturb the counts.
    auto updates = [this] {
        std::vector<std::string> bodies;
        for (const FakeGameServer::Received& r : server.received()) {
            if (r.path.find("updateUser") != std::string::npos) bodies.push_back(r.json);
        }
        return bodies;
    };
    // The map's entry may have uploaded already.
    const size_t before = updates().size();
    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(false));
    map->settingsResetDataClicked(nullptr, TouchEventType::Ended);
    map->YesButtonClicked(nullptr, TouchEventType::Ended);
    deliver();
    EXPECT_EQ(updates().size(), before);
    // The reset is counted on the device even though nothing was sent.
    EXPECT_EQ(FBUserDefault::getInstance()->getIntegerForKey("resetData", 0), 1);

    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
    runner.advance(1.f);
    map->settingsResetDataClicked(nullptr, TouchEventType::Ended);
    map->YesButtonClicked(nullptr, TouchEventType::Ended);
    deliver();
    ASSERT_EQ(updates().size(), before + 1);
    // The offline reset left the count at 1 and this one makes it 2, so the single update also
    // covers the reset the server never heard of.
    EXPECT_NE(updates().back().find(R"("scores":[],"r":"2","c_diff":"0")"), std::string::npos) << updates().back();
}

}  // namespace
