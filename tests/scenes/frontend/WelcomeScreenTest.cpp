#include <gtest/gtest.h>

#include "FrontendTest.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/Notifications.h"
#include "ui/BasePopUp.h"

namespace {

class WelcomeScreenTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        map = buildMap();
        map->openSettingsMenuButtonClicked(nullptr);
        runner.advance(1.f);
        ASSERT_TRUE(map->getSettingsPopup());
    }
    engine::ui::Widget* widget(const char* name) { return map->getSettingsPopup()->getChildByName(name); }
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
        EXPECT_EQ(widget(c.toggle)->isFocused(), before);
        if (*c.button) {
            EXPECT_EQ(widget(c.button)->isFocused(), before);
        }
    }
    EXPECT_FALSE(widget("notifications_btn")->isFocused());
    // Two taps each: back where they started, and stored so.
    EXPECT_TRUE(store->getBoolForKey("isSound", false));
    EXPECT_TRUE(store->getBoolForKey("isMusic", false));
    EXPECT_TRUE(store->getBoolForKey("notif_status", false));
}

TEST_F(WelcomeScreenTest, MusicOffStopsTheThemeAndOnStartsItFromTheBeginning) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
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
    EXPECT_EQ(map->getSettingsPopup(), first);
    tap("x_btn");
    EXPECT_FALSE(map->isSettingsOpen());
    runner.advance(1.f);
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
    map->openSettingsMenuButtonClicked(nullptr);
    EXPECT_TRUE(map->getSettingsPopup());
}

TEST_F(WelcomeScreenTest, AResetCountsUpClearsTheCoinMarkerAndTheMapShowsNoFinishedLevel) {
    FrontendTest::finishLevels(5);
    FBUserDefault::getInstance()->setIntegerForKey("last_level_found_coins", 2);
    map->ReloadMap();
    ASSERT_FALSE(map->getStarBatch()->getChildren().empty());
    map->settingsResetDataClicked(nullptr, engine::ui::TouchEventType::Ended);
    runner.advance(1.f);
    ASSERT_TRUE(map->getResetPopup());
    runner.tap(centreOf(map->getResetPopup()->getChildByName("yes_btn")));
    runner.advance(1.f);
    FBUserDefault* store = FBUserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("resetData", 0), 1);
    EXPECT_EQ(store->getIntegerForKey("last_level_found_coins", -1), 0);
    EXPECT_EQ(SharedMembers::getInstance()->m_lastStarsCount, -1);
    EXPECT_EQ(LevelsFactory::getInstance()->GetGreatestLevel(), 0);
    EXPECT_TRUE(map->getStarBatch()->getChildren().empty());
    EXPECT_EQ(map->getResetPopup(), nullptr);
    EXPECT_EQ(map->getSettingsPopup(), nullptr);
}

}  // namespace
