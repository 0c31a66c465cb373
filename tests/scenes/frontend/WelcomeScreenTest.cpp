/*
 * Exercises the settings popup on the running map, then the screen's handlers that are called
 * directly because no button leads to them. The first fixture opens the popup and taps its widgets
 * by name, comparing the settings in SharedMembers and Notifications with what is stored and
 * drawn. The second puts an ExitScreen on a scene of its own, with a scripted Java side and a
 * recorder in place of the URL opener. Popups open and close over several frames, so a test
 * advances the runner before it looks at the finished state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "DrawnPicture.h"
#include "FrontendTest.h"
#include "PromotionScript.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "board/LevelInitializer.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/Notifications.h"
#include "services/ServiceSettings.h"
#include "ui/BasePopUp.h"

namespace {

// Each test starts with the settings popup fully open; one that needs it closed taps "x_btn" or
// "close_btn" first.
class WelcomeScreenTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        map = buildMap();
        map->openSettingsMenuButtonClicked(nullptr);
        runner.advance(1.f);
        ASSERT_TRUE(map->getSettingsPopup());
    }
    // Looks the widget up in the current popup on each call, since a reopened popup is a new
    // object. The popup must exist.
    engine::ui::Widget* widget(const char* name) { return map->getSettingsPopup()->getChildByName(name); }
    // A real touch at the widget's centre, so a widget that is covered, disabled or misplaced
    // fails the test. The step lets the handler's effects settle.
    void tap(const char* name) {
        runner.tap(centreOf(widget(name)));
        runner.step();
    }
    LevelsMapLayer* map = nullptr;
};

TEST_F(WelcomeScreenTest, EachToggleAndItsSwitchFlipTheSettingStoreItAndShowIt) {
    EXPECT_TRUE(map->isSettingsOpen());
    EXPECT_TRUE(map->isPopupOpen());
    engine::UserDefault* store = engine::UserDefault::getInstance();
    SharedMembers* shared = SharedMembers::getInstance();
    struct Case {
        const char* tapped;
        const char* button;  // "" when the button keeps its look
        const char* toggle;
        std::function<bool()> setting;
    };
    // Each setting is tapped twice, once on its button and once on its switch, so it ends where it
    // began. The checks after the loop depend on this pairing.
    const Case cases[] = {
        {"sound_btn", "sound_btn", "switch_1", [shared] { return shared->GetIfSound(); }},
        {"switch_1", "sound_btn", "switch_1", [shared] { return shared->GetIfSound(); }},
        {"music_btn", "music_btn", "switch", [shared] { return shared->GetIfMusic(); }},
        {"switch", "music_btn", "switch", [shared] { return shared->GetIfMusic(); }},
        {"notifications_btn", "", "switch_2", [] { return Notifications::getInstance()->GetNotificationsStatus(); }},
        {"switch_2", "", "switch_2", [] { return Notifications::getInstance()->GetNotificationsStatus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        const bool before = c.setting();
        tap(c.tapped);
        EXPECT_EQ(c.setting(), !before);
        // Focused is the look of "off". With sound on, before is true; the tap turns it off, and
        // the switch must then be focused, which equals before.
        EXPECT_EQ(widget(c.toggle)->isFocused(), before);
        if (*c.button) {
            EXPECT_EQ(widget(c.button)->isFocused(), before);
        }
    }
    EXPECT_FALSE(widget("notifications_btn")->isFocused());
    // Two taps each: back where they started, and stored so.
    EXPECT_TRUE(store->getBoolForKey("isSound", false));
    // The reads pass false as the default, so a true can only come from a value that was really
    // stored.
    EXPECT_TRUE(store->getBoolForKey("isMusic", false));
    EXPECT_TRUE(store->getBoolForKey("notif_status", false));
}

// Each switch is drawn as its setting stands, read back from the drawn widget: after each tap, and at
// the opening for a setting changed while the popup was closed. Logged out, the social switch is off.
TEST_F(WelcomeScreenTest, EachSwitchIsDrawnAsItsSettingStands) {
    SharedMembers* shared = SharedMembers::getInstance();
    // Reads the picture actually drawn, where the test above reads only the focus flag; a switch
    // with the right flag and the wrong image fails here.
    auto look = [this](const char* name) { return engine::testing::drawnPictureName(widget(name)); };
    auto shows = [](bool on) { return std::string(on ? "settings_switch.png" : "settings_switch_off.png"); };
    EXPECT_EQ(look("switch_3"), shows(false));
    struct Case {
        const char* tapped;
        const char* toggle;
        std::function<bool()> setting;
    };
    const Case cases[] = {
        {"switch_1", "switch_1", [shared] { return shared->GetIfSound(); }},
        {"switch_1", "switch_1", [shared] { return shared->GetIfSound(); }},
        {"music_btn", "switch", [shared] { return shared->GetIfMusic(); }},
        {"switch", "switch", [shared] { return shared->GetIfMusic(); }},
        {"switch_2", "switch_2", [] { return Notifications::getInstance()->GetNotificationsStatus(); }},
        {"notifications_btn", "switch_2", [] { return Notifications::getInstance()->GetNotificationsStatus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        // Checked before the tap as well, so the first row of each setting also covers the look
        // the popup opened with.
        EXPECT_EQ(look(c.toggle), shows(c.setting()));
        tap(c.tapped);
        EXPECT_EQ(look(c.toggle), shows(c.setting()));
    }

    tap("x_btn");
    runner.advance(1.f);
    // Changed while no popup exists, so there is no widget to update: the next opening has to read
    // the settings itself.
    shared->SetIfSound(false);
    shared->SetIfMusic(false);
    map->openSettingsMenuButtonClicked(nullptr);
    runner.advance(1.f);
    ASSERT_TRUE(map->getSettingsPopup());
    EXPECT_EQ(look("switch_1"), shows(false));
    EXPECT_EQ(look("switch"), shows(false));
    // Two taps brought notifications back to on and nothing changed them since, so this switch
    // must not follow the other two.
    EXPECT_EQ(look("switch_2"), shows(true));
}

// The CLOSE button at the popup's foot closes it as the X does.
TEST_F(WelcomeScreenTest, CloseClosesThePopup) {
    tap("close_btn");
    // The popup counts as closed at once, while its object lives on until the closing animation
    // has run.
    EXPECT_FALSE(map->isSettingsOpen());
    runner.advance(1.f);
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
}

TEST_F(WelcomeScreenTest, MusicOffStopsTheThemeAndOnStartsItFromTheBeginning) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Another track is put on first, so finding the theme's name at the end proves that it was
    // started anew and not that the old track was resumed.
    audio->playBackgroundMusic("other.ogg", true);
    tap("music_btn");
    EXPECT_FALSE(SharedMembers::getInstance()->GetIfMusic());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    tap("music_btn");
    EXPECT_EQ(audio->currentMusic(), "sounds_ogg/ZororazAdivAdave110514.ogg");
}

TEST_F(WelcomeScreenTest, ASecondOpeningWhileOpenDoesNothingAndAClosedPopupIsBuiltAgain) {
    BasePopUp* first = map->getSettingsPopup();
    map->openSettingsMenuButtonClicked(nullptr);
    // The same pointer shows that no second popup was built over the first.
    EXPECT_EQ(map->getSettingsPopup(), first);
    tap("x_btn");
    EXPECT_FALSE(map->isSettingsOpen());
    runner.advance(1.f);
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
    map->openSettingsMenuButtonClicked(nullptr);
    // No frames are needed here: the new popup exists as soon as the handler returns.
    EXPECT_TRUE(map->getSettingsPopup());
}

TEST_F(WelcomeScreenTest, AResetCountsUpClearsTheCoinMarkerAndTheMapShowsNoFinishedLevel) {
    FrontendTest::finishLevels(5);
    // A value other than 0, so that the reset has something to clear.
    FBUserDefault::getInstance()->setIntegerForKey("last_level_found_coins", 2);
    // The levels were finished after the map was built, so it has to be reloaded to show their
    // stars. The assertion after it makes sure there are stars to lose.
    map->ReloadMap();
    ASSERT_FALSE(LevelsMapLayerProbe(*map).getStarBatch()->getChildren().empty());
    map->settingsResetDataClicked(nullptr, engine::ui::TouchEventType::Ended);
    runner.advance(1.f);
    ASSERT_TRUE(map->getResetPopup());
    // The confirmation is tapped for real after its popup has opened; a yes closes both the reset
    // popup and the settings popup beneath it.
    runner.tap(centreOf(map->getResetPopup()->getChildByName("yes_btn")));
    runner.advance(1.f);
    FBUserDefault* store = FBUserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("resetData", 0), 1);
    // With -1 as the default, a result of 0 means the marker was written as 0 and not merely
    // missing.
    EXPECT_EQ(store->getIntegerForKey("last_level_found_coins", -1), 0);
    EXPECT_EQ(SharedMembers::getInstance()->m_lastStarsCount, -1);
    EXPECT_EQ(LevelsFactory::getInstance()->GetGreatestLevel(), 0);
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getStarBatch()->getChildren().empty());
    EXPECT_EQ(map->getResetPopup(), nullptr);
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
}

}  // namespace

namespace {

// A welcome screen whose exit popup a test gives it, as no screen of the game does yet.
class ExitScreen : public LevelsMapLayer {
public:
    static ExitScreen* create() { return engine::createObject<ExitScreen>(); }
    // The retain gives the member a reference of its own, so the pointer stays valid even if the
    // popup leaves the screen's children.
    void giveExitPopup(BasePopUp* popup) {
        popup->retain();
        m_exitConfirmPopup = popup;
    }
};

// The handlers that no button of the game has yet, on a running screen against a scripted Java side.
class WelcomeScreenDormantTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        java = HostJavaBridge::install();
        // Records each address in place of opening it; the true reports to the caller that the
        // page was opened.
        engine::Application::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        scene = engine::Scene::create();
        screen = ExitScreen::create();
        scene->addChild(screen);
        engine::Director::getInstance()->runWithScene(scene.get());
        runner.step(2);
    }
    void TearDown() override {
        // The opener captures this fixture, so it is taken out before the fixture goes away.
        engine::Application::setUrlOpener({});
        ServiceSettings::reset();
        // Lets go of the scene before the base fixture shuts down what it runs on.
        scene.reset();
        FrontendTest::TearDown();
        JavaBridge::resetInstance();
    }

    HostJavaBridge* java = nullptr;
    std::vector<std::string> opened;
    engine::RefPtr<engine::Scene> scene;
    // Not owned: the scene holds the screen as its child, so the pointer is valid as long as the
    // scene is.
    ExitScreen* screen = nullptr;
};

TEST_F(WelcomeScreenDormantTest, PrivacyAndTermsOpenTheirPagesOfTheWebHostOnATouchsEnd) {
    using Handler = void (*)(WelcomeScreen* screen, engine::ui::TouchEventType type);
    // Captures nothing, so it converts to the plain function pointer that the table holds.
    const Handler privacy = [](WelcomeScreen* at, engine::ui::TouchEventType type) {
        at->settingsPrivacyAndPolicyClicked(nullptr, type);
    };
    const Handler terms = [](WelcomeScreen* at, engine::ui::TouchEventType type) { at->settingsToSClicked(nullptr, type); };
    struct Case {
        const char* name;
        Handler handler;
        const char* host;  // null: none set, the game server's address serves
        const char* page;
    };
    // The first two hosts differ in their trailing slash, and both must give exactly one slash
    // before "jubrava". The third sets no host and so gets port 9000 of the game server.
    const Case cases[] = {
        {"privacy", privacy, "http://127.0.0.1:8080/", "http://127.0.0.1:8080/jubrava/privacy_policy.php"},
        {"terms", terms, "http://127.0.0.1:8080", "http://127.0.0.1:8080/jubrava/tos.php"},
        {"terms on the game server", terms, nullptr, "http://127.0.0.1:9000/jubrava/tos.php"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the web host of the row before; otherwise the row without one would still use port
        // 8080.
        ServiceSettings::reset();
        ServiceSettings::setGameServerUrl("http://127.0.0.1:9000");
        if (c.host) ServiceSettings::setWebPagesUrl(c.host);
        opened.clear();
        // A handler gets every phase of a touch, and only the end may open the page, or one tap
        // would open it more than once.
        c.handler(screen, engine::ui::TouchEventType::Began);
        EXPECT_TRUE(opened.empty());
        c.handler(screen, engine::ui::TouchEventType::Ended);
        EXPECT_EQ(opened, std::vector<std::string>{c.page});
    }
}

TEST_F(WelcomeScreenDormantTest, ItsSceneHoldsAPlainLayer) {
    engine::RefPtr<engine::Scene> made(WelcomeScreen::createScene());
    ASSERT_EQ(made->getChildrenCount(), 1u);
    // The pair of casts tells the two apart: the child is a Layer, yet not a WelcomeScreen, so
    // createScene() does not put the screen itself on the scene.
    EXPECT_TRUE(dynamic_cast<engine::Layer*>(made->getChildren().front()));
    EXPECT_FALSE(dynamic_cast<WelcomeScreen*>(made->getChildren().front()));
}

TEST_F(WelcomeScreenDormantTest, ItsExitPopupStaysOnNoAndEndsTheGameOnYes) {
    BasePopUp* popup = BasePopUp::CreateHorizontal(screen, LevelsMapLayer::kExitLayout, "x_btn", [] {}, nullptr, false,
                                                   false);
    ASSERT_TRUE(popup);
    screen->addChild(popup, BasePopUp::kPopupZOrder);
    screen->giveExitPopup(popup);
    // ExitPopupOpened is a member of WelcomeScreen, so its pointer is cast to the general selector
    // type that Open takes.
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&WelcomeScreen::ExitPopupOpened));
    runner.advance(1.f);
    EXPECT_TRUE(screen->isPopupOpen());
    // The start of a touch must leave the popup alone; the same call with Ended closes it.
    screen->ExitNoButtonClicked(nullptr, engine::ui::TouchEventType::Began);
    EXPECT_FALSE(popup->isClosing());
    screen->ExitNoButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
    runner.advance(1.f);
    EXPECT_FALSE(popup->m_isOpen);
    EXPECT_FALSE(screen->isPopupOpen());
    // Checked between the two answers, so the end seen below can only come from the yes.
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    screen->ExitYesButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(WelcomeScreenDormantTest, ItsMoreGamesPushesAPromotionOnlyWithAnAdAndNothingBought) {
    // Only the last shows a promotion.
    const promotion_script::Case cases[] = {
        {"no ad for the unit", false, true, false, false},
        {"something bought: the ad is not asked for", true, true, true, false},
        {"an ad without a picture", true, false, false, true},
        {"an ad and nothing bought", true, true, false, true},
    };
    for (const promotion_script::Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the answers and "did_buy" for this row and clears the recorded calls, so no row
        // counts the requests of an earlier one.
        promotion_script::script(java, c);
        screen->ExitMoreGamesButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
        runner.step(3);
        // Tells two refusals apart: after a purchase the ad is never requested (0 calls), while an
        // ad without a picture is requested once and then not shown.
        EXPECT_EQ(promotion_script::adsAsked(java), c.adAsked ? 1u : 0u);
        // The screen's exit popup has no offer of the activity's own to fall back on.
        EXPECT_TRUE(java->callsOf("plinkora/JubravaActivity", "moreGamesClicked").empty());
        CrossPromoterScene* shown = promotion_script::shown();
        // Compares addresses to find the last row, the one that must show a promotion. A new row
        // that shows none has to go in before it.
        ASSERT_EQ(shown != nullptr, &c == &cases[std::size(cases) - 1]);
        if (!shown) continue;
        // Pushed over the screen, titled in the combo font, and closed back to it.
        EXPECT_EQ(shown->getReturnScene(), nullptr);
        // The screen's own scene and the promotion pushed over it make two.
        EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2u);
        shown->closeButtonClicked();
        runner.step(3);
        // Closing must uncover the very scene the test started with, not a rebuilt one.
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene.get());
    }
}

}  // namespace
