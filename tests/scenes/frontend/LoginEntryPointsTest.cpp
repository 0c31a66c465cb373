/*
 * Taps the login button of four screens on three kinds of platform and checks that the player
 * always ends up with an error to close and a working screen. openEntry brings up the screen while
 * the player is still online, setPlatform then changes what the Java side can do, and the one
 * parameterized test taps and follows the outcome. The fixture's screen pointer ties these
 * together, as errors and the pending state are looked up on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapServerTest.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "scenes/frontend/LoadingScene.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

constexpr const char* kFacebook = "plinkora/Facebook";

// Every screen that starts a social login, tapped as a player taps it, on the host back-end. A
// platform where no answer can come answers at once; one whose Java side never answers keeps
// Back as the way out.
enum class Entry { MapConnect, SettingsToggle, LoadingConnect, PrelevelConnect };
// Applied by setPlatform once the login button is showing, so the way to the button is the same
// for all three.
enum class Platform {
    NoJavaSide,       // the desktop default: nothing scripted, so offline
    NoSocialNetwork,  // online, but without the social network's login
    SilentJava,       // online with a login that never answers
};

// errorText is the popup's body, and javaLogins the number of Login calls the bridge must have
// recorded: 0 where the login is turned down at once, 1 where it was sent and never answered.
struct Case {
    const char* name;
    Entry entry;
    Platform platform;
    const char* errorText;
    size_t javaLogins;
};
// GoogleTest finds this by argument type and prints the row's name in failures instead of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LoginEntryPointsTest : public MapServerTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MapServerTest::SetUp();
        // A player who never logged in: every connect button shows.
        FBUserDefault::getInstance()->setUser("");
        engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, "");
    }
    void TearDown() override {
        // Ends a login wait that a test stopped by a failed assertion may have left, then allows
        // two frames for it to clear before the scene is taken down.
        RazuzezEvuder::getInstance()->CancelPendingDialogs();
        runner.step(2);
        MapServerTest::TearDown();
    }

    // Builds the entry's screen and opens what stands before its login button, which it returns.
    engine::Node* openEntry(Entry entry) {
        // Handled ahead of the switch because this entry needs no map; the others share buildMap
        // and deliver. A popup or button that is not found comes back as null, which the test's
        // first assertion reports.
        if (entry == Entry::LoadingConnect) {
            engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
            runner.advance(LoadingScene::kLoadDelay + 0.1f);
            auto* loading = dynamic_cast<LoadingScene*>(runningScene()->getChildren().front());
            screen = loading;
            runner.tap(centreOf(loading->getConnectButton()));
            runner.advance(1.f);
            return loading->getConnectPopup() ? loading->getConnectPopup()->getChildByName("fb_btn") : nullptr;
        }
        LevelsMapLayer* map = buildMap();
        deliver();
        screen = map;
        switch (entry) {
            case Entry::MapConnect:
                runner.tap(centreOf(LevelsMapLayerProbe(*map).getSocialButton()));
                runner.advance(1.f);
                return map->getPopupLoginButton();
            case Entry::SettingsToggle:
                map->openSettingsMenuButtonClicked(nullptr);
                runner.advance(1.f);
                return map->getSettingsPopup() ? map->getSettingsPopup()->getChildByName("facebook_st_btn") : nullptr;
            case Entry::PrelevelConnect:
                map->LevelClicked(map->getLevelButtons().at(0));
                runner.advance(1.f);
                return map->getPrelevelPopup()
                           ? engine::ui::Helper::seekWidgetByName(map->getPrelevelPopup(), "connect_btn")
                           : nullptr;
            // Already returned above; the label keeps the switch complete over the enum.
            case Entry::LoadingConnect:
                break;
        }
        return nullptr;
    }
    // SilentJava matches neither condition: the bridge stays online with its Login method, and
    // simply nothing reports a result.
    void setPlatform(Platform platform) {
        if (platform == Platform::NoJavaSide) java = HostJavaBridge::install();
        if (platform == Platform::NoSocialNetwork) java->removeMethod(kFacebook, "Login");
    }

    static engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }
    // Recognises the dimming by a colour layer at z-order 100 directly under the running scene; a
    // colour layer at another depth does not count.
    static bool dimmed() {
        for (engine::Node* child : runningScene()->getChildren()) {
            if (dynamic_cast<engine::LayerColor*>(child) && child->getLocalZOrder() == 100) return true;
        }
        return false;
    }
    static bool inputOn() { return engine::EventDispatcher::getInstance().isEnabled(); }
    // A missing text gives an empty string, so the caller's comparison fails with a readable
    // difference instead of a null access.
    static std::string textOf(ErrorPopup* error, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(error->getChildByName(name));
        return text ? text->getString() : "";
    }
    // Only the map has this state; on the loading screen the cast gives null and the answer is
    // false.
    bool loginPending() const {
        auto* map = dynamic_cast<LevelsMapLayer*>(screen);
        return map && map->isLoginPending();
    }

    // Not owned: the map or loading layer that openEntry last showed, and the parent on which
    // errors are searched.
    engine::Node* screen = nullptr;
};

TEST_P(LoginEntryPointsTest, TheAnswerComesAtOnceOrBackGivesUpTheWait) {
    const Case& c = GetParam();
    engine::Node* login = openEntry(c.entry);
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->isVisible());
    // Comes after openEntry, so only the login itself meets the changed platform, and before the
    // tap, which starts it.
    setPlatform(c.platform);
    runner.tap(centreOf(login));

    if (c.platform == Platform::SilentJava) {
        // Dimmed and deaf to touches well past a few seconds; Back still ends the wait.
        runner.advance(10.f);
        EXPECT_TRUE(dimmed());
        EXPECT_FALSE(inputOn());
        EXPECT_FALSE(openError(screen));
        // Back has to get through although touches are switched off, otherwise an unanswered login
        // would leave no way out.
        runner.keyRelease(engine::KeyCode::Back);
        runner.step();
    }
    // From here all platforms share the same checks: no dimming, input on, nothing pending and one
    // error to read, whether the answer came at once or Back gave up the wait.
    runner.advance(1.f);
    EXPECT_EQ(java->callsOf(kFacebook, "Login").size(), c.javaLogins);
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(loginPending());
    ErrorPopup* error = openError(screen);
    ASSERT_TRUE(error);
    EXPECT_EQ(textOf(error, "error_title"), "Failed to login");
    EXPECT_EQ(textOf(error, "error_info"), c.errorText);

    // The error closes like any other, and the screen is left usable.
    error->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_FALSE(openError(screen));
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(dimmed());
}

// Four entries on three platforms make twelve rows. The error text depends on the platform alone,
// so all screens must report the same failure alike.
const Case kCases[] = {
    {"MapConnectWithoutJava", Entry::MapConnect, Platform::NoJavaSide, "No internet connection", 0},
    {"MapConnectWithoutTheNetwork", Entry::MapConnect, Platform::NoSocialNetwork, "No internet connection", 0},
    {"MapConnectUnanswered", Entry::MapConnect, Platform::SilentJava, "Please try again later", 1},
    {"SettingsToggleWithoutJava", Entry::SettingsToggle, Platform::NoJavaSide, "No internet connection", 0},
    {"SettingsToggleWithoutTheNetwork", Entry::SettingsToggle, Platform::NoSocialNetwork, "No internet connection",
     0},
    {"SettingsToggleUnanswered", Entry::SettingsToggle, Platform::SilentJava, "Please try again later", 1},
    {"LoadingConnectWithoutJava", Entry::LoadingConnect, Platform::NoJavaSide, "No internet connection", 0},
    {"LoadingConnectWithoutTheNetwork", Entry::LoadingConnect, Platform::NoSocialNetwork, "No internet connection",
     0},
    {"LoadingConnectUnanswered", Entry::LoadingConnect, Platform::SilentJava, "Please try again later", 1},
    {"PrelevelConnectWithoutJava", Entry::PrelevelConnect, Platform::NoJavaSide, "No internet connection", 0},
    {"PrelevelConnectWithoutTheNetwork", Entry::PrelevelConnect, Platform::NoSocialNetwork,
     "No internet connection", 0},
    {"PrelevelConnectUnanswered", Entry::PrelevelConnect, Platform::SilentJava, "Please try again later", 1},
};

// The row's name becomes the end of the test's name, so it has to be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Entries, LoginEntryPointsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
