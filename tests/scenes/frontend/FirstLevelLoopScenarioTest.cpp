// The game's main road through touches only, headless, from a fresh data folder: splash, loading,
// Play, the map with only level 1 open, level 1's pre-level popup with its shots, Go, the real level
// scene played to a win by the headless player, the result popup, Next playing level 2 in the same
// scene (lost), its result popup's close, and back on the map with level 1's result kept; then the
// store read again from the same folder, as the next start of the game reads it (the ctest
// game_keeps_progress starts the game itself twice on one folder). And the way into the second
// world: level 92 finished from the map, the locked level 93 tapped, its world's comic, level 93.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "GameTest.h"
#include "player/HeadlessPlayer.h"
#include "app/FBUserDefault.h"
#include "app/shell/GameApplication.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BoardProtocol.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteBatchNode.h"
#include "engine/UserDefault.h"
#include "engine/ui/TextAtlas.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/ComicsWorldLayer.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

class FirstLevelLoopScenarioTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelsFactory::resetInstance();
        Wallet::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
        // The application seeds the generator from the clock: a set seed makes the boards the same.
        engine::Random::seed(7);
        BoardProtocol::resetColorMemory();
    }
    void TearDown() override {
        LevelsMapLayer::SetLevelSceneFactory(nullptr);
        LevelsFactory::resetInstance();
        Wallet::resetInstance();
        GameTest::TearDown();
    }

    template <typename T>
    T* showing() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }
    // Frames until `ready` holds; false when it does not within the time.
    template <typename Ready>
    bool runUntil(Ready ready, float seconds = 30.f) {
        for (float t = 0.f; t < seconds; t += runner.getFrameTime()) {
            if (ready()) return true;
            runner.step();
        }
        return ready();
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }
    // The hat stands over the button of `level` (bobbing up and down by 3).
    static void expectHatOn(const LevelsMapLayer* map, int level) {
        ASSERT_TRUE(LevelsMapLayerProbe(*map).getHat());
        const engine::Vec2 at = map->GetHatPos(level - 1);
        EXPECT_NEAR(LevelsMapLayerProbe(*map).getHat()->getPositionX(), at.x, 0.01f) << "level " << level;
        EXPECT_NEAR(LevelsMapLayerProbe(*map).getHat()->getPositionY(), at.y, 3.01f) << "level " << level;
    }
    static bool enabled(const LevelsMapLayer* map, int level) {
        return static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[level - 1])->isEnabled();
    }
    // How many stars the map shows over a level's button.
    static int starsShown(const LevelsMapLayer* map, int level) {
        std::set<int> tags;
        for (engine::Node* star : LevelsMapLayerProbe(*map).getStarBatch()->getChildren()) tags.insert(star->getTag());
        int shown = 0;
        for (int k = 1; k <= 3; ++k) shown += tags.count(LevelsMapLayer::kStarTagBase + 10 * (level - 1) + k) ? 1 : 0;
        return shown;
    }
    // The map a player sees: built and with its menu in place.
    LevelsMapLayer* waitForMap() {
        LevelsMapLayer* map = nullptr;
        runUntil([&] {
            map = showing<LevelsMapLayer>();
            return map && map->isSceneBuilt() && !map->isMenuHidden() && !map->isPopupOpen();
        });
        return map;
    }

    // Launched, Play on the loading screen: the map a player sees; null when it does not come.
    LevelsMapLayer* launchToMap() {
        if (!runner.launch()) return nullptr;
        LoadingScene* loading = nullptr;
        if (!runUntil([&] { return (loading = showing<LoadingScene>()) && loading->getPlayButton(); })) return nullptr;
        runner.tap(centreOf(loading->getPlayButton()));
        return waitForMap();
    }
    // Open and at rest: its buttons take touches.
    bool settle(const BasePopUp* popup, float seconds = 30.f) {
        return runUntil([&] { return popup->m_isOpen && !popup->isClosing() && popup->getNumberOfRunningActions() == 0; },
                        seconds);
    }
    // The level scene showing, once it takes a shot; null when it does not come to that.
    ArcadeLevelLayer* levelReady() {
        ArcadeLevelLayer* level = nullptr;
        const bool ready = runUntil([&] {
            level = showing<ArcadeLevelLayer>();
            return level && level->GetArcadeMode() && !level->IsStartLocked() && !level->IsBoardMoving() &&
                   level->GetArcadeMode()->AcceptsShot();
        });
        return ready ? level : nullptr;
    }

    GameApplication app;
};

TEST_F(FirstLevelLoopScenarioTest, LevelOneIsPlayedFromTheSplashAndItsResultStaysOnTheMap) {
    LevelsMapLayer* map = launchToMap();
    ASSERT_TRUE(map);
    // A new player: level 1 alone is open, no stars anywhere.
    EXPECT_TRUE(enabled(map, 1));
    EXPECT_FALSE(enabled(map, 2));
    EXPECT_EQ(LevelsMapLayerProbe(*map).getStarBatch()->getChildrenCount(), 0u);
    expectHatOn(map, 1);

    runner.tap(centreOf(map->getLevelButtons()[0]));
    BasePopUp* popup = map->getPrelevelPopup();
    ASSERT_TRUE(runUntil([&] { return popup->m_isOpen && popup->getNumberOfRunningActions() == 0; }));
    std::unique_ptr<LevelInitializer> record(LevelCase::getInstance()->GetLevelByIndex(1, 1));
    ASSERT_TRUE(record);
    auto* shots = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName("mission_font"));
    ASSERT_TRUE(shots);
    EXPECT_EQ(shots->getStringValue(), std::to_string(record->m_shots));
    runner.tap(centreOf(popup->getChildByName("go_btn")));

    ArcadeLevelLayer* level = nullptr;
    ASSERT_TRUE(runUntil([&] {
        level = showing<ArcadeLevelLayer>();
        return level && level->GetArcadeMode() && !level->IsStartLocked() && level->GetArcadeMode()->AcceptsShot();
    }));
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 1);
    HeadlessPlayer player(*level, *level, *level->GetArcadeMode(), runner, 7);
    player.play(4 * record->m_shots + 60, 0, 0);
    ASSERT_TRUE(runUntil([&] { return level->GetOutcome() != ArcadeLevelLayer::EOutcome::None; }, 60.f));
    // The player's seed is fixed: it wins level 1.
    ASSERT_EQ(level->GetOutcome(), ArcadeLevelLayer::EOutcome::Won) << player.turns() << " shots";
    const int stars = level->GetEarnedStars();
    const int score = level->GetArcadeMode()->GetScore();
    EXPECT_GE(stars, 1);
    // The map after the win, and again after a restart: level 1's stars, level 2 open, the hat on it.
    auto expectMapAfterTheWin = [&] {
        LevelsMapLayer* shown = waitForMap();
        ASSERT_TRUE(shown);
        EXPECT_EQ(starsShown(shown, 1), stars);
        EXPECT_TRUE(enabled(shown, 2));
        EXPECT_FALSE(enabled(shown, 3));
        expectHatOn(shown, 2);
    };
    // The result popup opens over the scene; Next plays level 2 in the same scene.
    LevelResultPopup* result = level->GetResultPopup();
    ASSERT_TRUE(runUntil([&] { return result->m_isOpen; }, 10.f));
    EXPECT_TRUE(result->GetResult().won);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelStars(0), stars) << "stored when the popup opens";
    runner.tap(centreOf(result->getChildByName("next_btn")));
    ASSERT_TRUE(runUntil([&] {
        return showing<ArcadeLevelLayer>() == level && !level->IsStartLocked() && !level->IsBoardMoving() &&
               level->GetArcadeMode()->AcceptsShot();
    }));
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 2);
    EXPECT_EQ(level->GetArcadeMode()->GetScore(), 0);
    // Level 2 is lost on its last shot; its result popup's close leads back to the map.
    level->GetArcadeMode()->SetCurrentMoves(1);
    HeadlessPlayer second(*level, *level, *level->GetArcadeMode(), runner, 7);
    EXPECT_FALSE(second.play(20, 0, 0));
    ASSERT_TRUE(runUntil([&] { return result->m_isOpen && !result->isClosing(); }, 10.f));
    EXPECT_FALSE(result->GetResult().won);
    runner.tap(centreOf(result->getCloseButton()));

    expectMapAfterTheWin();

    // Quit and start again on the same folder: what was written is read back from it.
    engine::UserDefault::resetInstance();
    FBUserDefault::resetInstance();
    LevelsFactory::resetInstance();
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelStars(0), stars);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(0), score);
    engine::RefPtr<engine::Scene> again(LevelsMapLayer::createScene({}));
    again->setScene();
    engine::Director::getInstance()->replaceScene(again.get());
    expectMapAfterTheWin();
}

// The first world finished but for level 92: won from the map, its result popup closed, the map
// shows level 93 locked. A tap on it plays the second world's comic, whose end opens the world and
// level 93's popup; 93 is played and lost, and the map after it keeps 93 open.
TEST_F(FirstLevelLoopScenarioTest, TheLockedFirstLevelOfTheNextWorldOpensThroughItsComic) {
    FBUserDefault* user = FBUserDefault::getInstance();
    for (int index = 0; index < 91; ++index) {
        user->setLevelStars(index, 3);
        user->setLevelScore(index, 1000);
    }
    LevelsMapLayer* map = launchToMap();
    ASSERT_TRUE(map);
    ASSERT_TRUE(enabled(map, 92));
    ASSERT_FALSE(enabled(map, 93));

    // Level 92 from the map, won, and its result popup closed (not Next).
    runner.tap(centreOf(map->getLevelButtons()[91]));
    BasePopUp* popup = map->getPrelevelPopup();
    ASSERT_TRUE(settle(popup));
    runner.tap(centreOf(popup->getChildByName("go_btn")));
    ArcadeLevelLayer* level = levelReady();
    ASSERT_TRUE(level);
    ASSERT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 92);
    level->GetArcadeMode()->AddScore(level->GetLevel()->GetStar1Score());
    level->OnGameEnd(true, EOnGameEndWon);
    LevelResultPopup* result = level->GetResultPopup();
    ASSERT_TRUE(settle(result, 20.f));
    ASSERT_TRUE(result->GetResult().won);
    runner.tap(centreOf(result->getCloseButton()));

    // The gate: level 93 still looks locked, with the hat on it.
    map = waitForMap();
    ASSERT_TRUE(map);
    popup = map->getPrelevelPopup();
    auto* gate = static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[92]);
    EXPECT_LT(gate->getOpacity(), 255) << "level 93 shows locked";
    expectHatOn(map, 93);
    EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), 0);
    runner.tap(centreOf(gate));
    ComicsWorldLayer* comic = nullptr;
    ASSERT_TRUE(runUntil([&] { return (comic = showing<ComicsWorldLayer>()) != nullptr; }, 2.f)) << "no comic";
    EXPECT_EQ(comic->getWorld(), 1);
    EXPECT_FALSE(popup->m_isOpen) << "level 93 opened before its world";

    // The comic's end: back on the same map, the world open, level 93's popup up.
    ASSERT_TRUE(runUntil([&] { return showing<LevelsMapLayer>() == map; }));
    ASSERT_TRUE(settle(popup));
    EXPECT_EQ(LevelsFactory::getInstance()->GetLastOpenedWorld(), 1);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 93);
    EXPECT_TRUE(enabled(map, 93));
    EXPECT_EQ(gate->getOpacity(), 255);
    EXPECT_FALSE(enabled(map, 94));
    runner.tap(centreOf(popup->getChildByName("go_btn")));
    ASSERT_TRUE(level = levelReady());
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 93);

    // Lost on its last shot: the map after it still opens level 93, now by its popup.
    level->GetArcadeMode()->SetCurrentMoves(1);
    HeadlessPlayer player(*level, *level, *level->GetArcadeMode(), runner, 7);
    EXPECT_FALSE(player.play(20, 0, 0));
    result = level->GetResultPopup();
    ASSERT_TRUE(settle(result, 20.f));
    EXPECT_FALSE(result->GetResult().won);
    runner.tap(centreOf(result->getCloseButton()));
    map = waitForMap();
    ASSERT_TRUE(map);
    EXPECT_TRUE(enabled(map, 93));
    runner.tap(centreOf(map->getLevelButtons()[92]));
    popup = map->getPrelevelPopup();
    ASSERT_TRUE(settle(popup, 2.f));
    EXPECT_EQ(showing<ComicsWorldLayer>(), nullptr);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 93);
}

}  // namespace
