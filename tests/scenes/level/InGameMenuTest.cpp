// The level scene's in-game menu, its quit popup and the level-goal popup.
#include <gtest/gtest.h>

#include <string>

#include "DrawnPicture.h"
#include "LevelPlayExtrasTest.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

class InGameMenuTest : public LevelPlayExtrasTest {
protected:
    enum Item { Sound, Music, Info, Exit, Replay };
    ZerarozIvivirOdevIvod* item(Item i) const { return scene->GetMenuItem(i); }
    void key(engine::KeyCode code) {
        runner.keyRelease(code);
        runner.advance(0.5f);
    }
    bool menuShown() const {
        return scene->IsMenuOpen() && item(Sound)->isEnabled() && item(Sound)->getPositionX() > 0.f &&
               !scene->GetMenuButton()->isEnabled() && !scene->GetBoostMenu()->isEnabled() && scene->IsPaused();
    }
    bool playing() const {
        return !scene->IsMenuOpen() && !scene->GetExitPopup() && item(Sound)->getPositionX() < 0.f &&
               !item(Sound)->isEnabled() && scene->GetMenuButton()->isEnabled() && scene->GetBoostMenu()->isEnabled() &&
               !scene->IsPaused();
    }
};

// Back and Menu from play, with the menu open and with the quit popup asked for.
TEST_F(InGameMenuTest, BackAndMenuKeysInEveryState) {
    play(1);
    ASSERT_TRUE(playing());
    key(engine::KeyCode::Menu);
    EXPECT_TRUE(menuShown());
    key(engine::KeyCode::Menu);
    EXPECT_TRUE(playing());

    key(engine::KeyCode::Menu);
    key(engine::KeyCode::Back);
    EXPECT_TRUE(playing());

    key(engine::KeyCode::Back);
    ASSERT_NE(scene->GetExitPopup(), nullptr);
    EXPECT_TRUE(scene->GetExitPopup()->m_isOpen);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(scene->GetBoostMenu()->isEnabled());
    // The popup takes the keys: Menu does nothing, Back resumes play.
    key(engine::KeyCode::Menu);
    EXPECT_FALSE(scene->IsMenuOpen());
    EXPECT_NE(scene->GetExitPopup(), nullptr);
    key(engine::KeyCode::Back);
    runner.advance(0.5f);
    EXPECT_EQ(scene->GetExitPopup(), nullptr);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(waitForInput());
}

// The menu's exit item asks first; quitting goes to the map in 0.3 s and keeps nothing of the play,
// and the replay item is ignored while the quit popup is up.
TEST_F(InGameMenuTest, QuittingFromTheMenuKeepsNothing) {
    play(1);
    scene->GetMenuButton()->activate();
    runner.advance(0.5f);
    ASSERT_TRUE(menuShown());
    item(Exit)->activate();
    runner.advance(1.f);
    EXPECT_FALSE(scene->IsMenuOpen());
    BasePopUp* quit = scene->GetExitPopup();
    ASSERT_NE(quit, nullptr);
    ArcadeBubblesMode* before = &mode();
    scene->ReplayGameMenu(nullptr);
    EXPECT_EQ(&mode(), before);

    mode().AddScore(123456);
    const int storedScore = FBUserDefault::getInstance()->getLevelScore(0);
    const int storedStars = FBUserDefault::getInstance()->getLevelStars(0);
    tap(quit->getChildByName("quit_btn"));
    scene = nullptr;
    runner.advance(1.f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<LevelsMapLayer*>(running->getChildren().front()), nullptr);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(0), storedScore);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelStars(0), storedStars);
}

// The sound and music items switch their settings and stored keys; music off pauses the music.
TEST_F(InGameMenuTest, TheTogglesSwitchTheirKeys) {
    play(1);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    scene->GetMenuButton()->activate();
    runner.advance(0.5f);
    item(Sound)->activate();
    EXPECT_FALSE(SharedMembers::getInstance()->GetIfSound());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isSound", true));
    item(Music)->activate();
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isMusic", true));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    item(Music)->activate();
    item(Sound)->activate();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isSound", false));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isMusic", false));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(scene->IsMenuOpen());
}

// Music and sound turned off in the level's menu: back on the map, the settings popup draws both
// switches off, and each tap there draws the setting it leaves.
TEST_F(InGameMenuTest, TheMapsSettingsDrawWhatTheMenuChanged) {
    play(1);
    scene->GetMenuButton()->activate();
    runner.advance(0.5f);
    item(Music)->activate();
    item(Sound)->activate();
    item(Exit)->activate();
    runner.advance(1.f);
    ASSERT_NE(scene->GetExitPopup(), nullptr);
    tap(scene->GetExitPopup()->getChildByName("quit_btn"));
    scene = nullptr;
    runner.advance(1.5f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running && !running->getChildren().empty());
    auto* map = dynamic_cast<LevelsMapLayer*>(running->getChildren().front());
    ASSERT_NE(map, nullptr);
    map->openSettingsMenuButtonClicked(nullptr);
    runner.advance(1.f);
    BasePopUp* settings = map->getSettingsPopup();
    ASSERT_NE(settings, nullptr);
    auto look = [settings](const char* name) { return engine::testing::drawnPictureName(settings->getChildByName(name)); };
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isMusic", true));
    EXPECT_EQ(look("switch"), "settings_switch_off.png");
    EXPECT_EQ(look("switch_1"), "settings_switch_off.png");
    tap(settings->getChildByName("switch"));
    EXPECT_TRUE(SharedMembers::getInstance()->GetIfMusic());
    EXPECT_EQ(look("switch"), "settings_switch.png");
    tap(settings->getChildByName("switch"));
    EXPECT_EQ(look("switch"), "settings_switch_off.png");
    tap(settings->getChildByName("switch_1"));
    EXPECT_EQ(look("switch_1"), "settings_switch.png");
}

// The goal popup closes by itself 1.4 s after it starts to open, touching nothing but the start
// lock; the info item shows it again over the open menu.
TEST_F(InGameMenuTest, TheGoalPopupClosesByItself) {
    open(1);
    BasePopUp* goal = scene->GetGoalPopup();
    ASSERT_NE(goal, nullptr);
    const bool barEnabled = scene->GetBoostMenu()->isEnabled();
    const bool paused = scene->IsPaused();
    runner.advance(1.3f);
    EXPECT_TRUE(scene->IsStartLocked());
    EXPECT_TRUE(goal->m_isOpen);
    runner.advance(0.2f);
    EXPECT_FALSE(scene->IsStartLocked());
    EXPECT_EQ(scene->GetBoostMenu()->isEnabled(), barEnabled);
    EXPECT_EQ(scene->IsPaused(), paused);
    ASSERT_TRUE(waitForInput());

    scene->GetMenuButton()->activate();
    runner.advance(0.5f);
    item(Info)->activate();
    runner.advance(0.5f);
    ASSERT_NE(scene->GetGoalPopup(), nullptr);
    EXPECT_TRUE(scene->GetGoalPopup()->m_isOpen);
    EXPECT_TRUE(scene->IsMenuOpen());
}

// Nothing calls InfoAnim; it plays the goal layout's "lion_point" on the goal popup the scene shows,
// the latest one after the info item made a new popup.
TEST_F(InGameMenuTest, InfoAnimPointsOnTheGoalPopup) {
    open(1);
    ASSERT_TRUE(waitForInput());
    scene->ShowInfo(nullptr);
    runner.advance(2.f);
    engine::ui::Widget* icon = scene->GetGoalPopup()->getChildByName("goal_icon");
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 rest = icon->getPosition();
    scene->InfoAnim();
    runner.advance(0.35f);
    EXPECT_GT(icon->getPositionX(), rest.x);
    EXPECT_LT(icon->getRotation(), 0.f);
    runner.advance(0.5f);
    EXPECT_EQ(icon->getPosition(), rest);
    EXPECT_EQ(icon->getRotation(), 0.f);
}

// The menu's replay item closes the menu and restarts the play in place.
TEST_F(InGameMenuTest, ReplayFromTheMenuRestartsInPlace) {
    play(1);
    mode().AddScore(500);
    scene->GetMenuButton()->activate();
    runner.advance(0.5f);
    item(Replay)->activate();
    EXPECT_FALSE(scene->IsMenuOpen());
    EXPECT_EQ(mode().GetScore(), 0);
    ASSERT_TRUE(waitForInput());
    EXPECT_TRUE(playing());
}

}  // namespace
