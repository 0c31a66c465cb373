#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "FrontendTest.h"
#include "LogCapture.h"
#include "MapJavaTest.h"
#include "TestDisk.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "app/shell/GameApplication.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/ActionManager.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/ILazyNode.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/UnsavedProgressNotice.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Vec2;

namespace {

class LevelsMapLayerTest : public FrontendTest {
protected:
    // The band whose menu holds the button, or -1.
    static int bandOf(const LevelsMapLayer* map, const engine::Node* button) {
        const auto& bands = LevelsMapLayerProbe(*map).getBands();
        for (size_t b = 0; b < bands.size(); ++b) {
            if (button->getParent() == bands[b]->getChildByTag(LevelsMapLayer::kBandMenuTag)) return static_cast<int>(b);
        }
        return -1;
    }
    static std::set<int> starTags(const LevelsMapLayer* map) {
        std::set<int> tags;
        for (engine::Node* star : LevelsMapLayerProbe(*map).getStarBatch()->getChildren()) tags.insert(star->getTag());
        return tags;
    }
    static std::string digits(BasePopUp* popup, const char* name) {
        auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(popup->getChildByName(name));
        return atlas ? atlas->getStringValue() : "";
    }
};

TEST_F(LevelsMapLayerTest, EveryLevelHasOneButtonInTheBandOfItsPieceWhateverThePieceHeight) {
    LevelsMapLayer* map = buildMap();
    const float pieceHeight = 720.f / kPieceWidth * kPieceHeight;
    ASSERT_EQ(LevelsMapLayerProbe(*map).getBandCount(), 104);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getBands().size(), 104u);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getMapPieces().size(), 104u);
    EXPECT_FLOAT_EQ(LevelsMapLayerProbe(*map).getPieceHeight(), pieceHeight);
    EXPECT_FLOAT_EQ(map->getMapContainer()->getContentSize().height, 104 * pieceHeight);
    ASSERT_EQ(map->getLevelButtons().size(), 1450u);
    for (int i = 0; i < 1450; ++i) {
        const engine::Node* button = map->getLevelButtons()[i];
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(button->getTag(), i + 1);
        // Each button's centre lies in its own piece's band; it is in the menu of the lowest band its
        // box meets. On this piece the box of a piece's first place (lowest on it) reaches into the
        // piece below.
        const int piece = i / LevelsMapLayer::kLevelsPerPiece;
        EXPECT_TRUE(LevelsMapLayerProbe(*map).getBandRects()[piece].containsPoint(button->getPosition())) << "level " << i + 1;
        const bool reachesBelow = button->getBoundingBox().getMinY() < LevelsMapLayerProbe(*map).getBandRects()[piece].getMinY();
        if (i % LevelsMapLayer::kLevelsPerPiece == 0 && piece > 0) {
            EXPECT_TRUE(reachesBelow) << "level " << i + 1;
        }
        EXPECT_EQ(bandOf(map, button), reachesBelow && piece > 0 ? piece - 1 : piece) << "level " << i + 1;
    }
    // Coins above levels 3, 8, ..., 1448, five each.
    EXPECT_EQ(map->getCoinsOnMap().size(), 290u);
    EXPECT_EQ(map->getCoinSprites().size(), 290u);
    EXPECT_EQ(map->getCoinsOnMap().begin()->first, 2);
    EXPECT_EQ(map->getCoinsOnMap().rbegin()->first, 1447);
    // Bands stack with the lower ones over the higher.
    EXPECT_EQ(LevelsMapLayerProbe(*map).getBands()[0]->getLocalZOrder(), 104);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getBands()[103]->getLocalZOrder(), 1);
}

TEST_F(LevelsMapLayerTest, TheLockRuleOpensFinishedLevelsAndTheNextExceptAnUnopenedWorld) {
    struct Case {
        const char* name;
        int finished;
        int storedWorld;  // -1: none stored
        int strayStarsAt;  // a level index with stars beyond the first unfinished one, or -1
        int lastOpenIndex;
    };
    const Case cases[] = {
        {"new player", 0, -1, -1, 0},
        {"92 finished, second world closed", 92, 0, -1, 91},
        {"92 finished, second world open", 92, 1, -1, 92},
        {"93 finished", 93, -1, -1, 93},
        {"all finished", 1450, -1, -1, 1450},
        {"stars beyond the greatest level", 5, -1, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        finishLevels(c.finished);
        if (c.storedWorld >= 0) FBUserDefault::getInstance()->setLevelScore(-1, c.storedWorld);
        if (c.strayStarsAt >= 0) FBUserDefault::getInstance()->setLevelStars(c.strayStarsAt, 3);
        EXPECT_EQ(LevelsMapLayer::LastOpenIndex(), c.lastOpenIndex);
        LevelsMapLayer* map = buildMap(false);
        for (int i = 0; i < 1450; ++i) {
            auto* button = static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[i]);
            ASSERT_EQ(button->isEnabled(), i <= c.lastOpenIndex) << "level " << i + 1;
        }
        if (c.strayStarsAt >= 0) {
            EXPECT_EQ(starTags(map).count(LevelsMapLayer::kStarTagBase + 10 * c.strayStarsAt + 1), 0u);
        }
    }
}

TEST_F(LevelsMapLayerTest, StoredStarsShowAsUpToThreeStarsOverTheButton) {
    struct Case {
        int stored;
        std::set<int> tags;
    };
    const Case cases[] = {
        {-1, {}}, {0, {}}, {1, {100001}}, {2, {100001, 100002}}, {3, {100001, 100002, 100003}},
        {5, {100001, 100002, 100003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        FBUserDefault::getInstance()->setLevelStars(0, c.stored);
        LevelsMapLayer* map = buildMap(false);
        EXPECT_EQ(starTags(map), c.tags);
    }
}

TEST_F(LevelsMapLayerTest, ButtonFramesRepeatEveryEightGroupsOfTwenty) {
    const std::pair<int, const char*> cases[] = {{1, "level_buttons00.png"},   {20, "level_buttons00.png"},
                                                 {21, "level_buttons10.png"},  {160, "level_buttons70.png"},
                                                 {161, "level_buttons00.png"}, {1450, "level_buttons00.png"}};
    for (const auto& [level, frame] : cases) EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(level), frame) << level;
}

TEST_F(LevelsMapLayerTest, ReloadingTwiceLeavesOneButtonAndAtMostThreeStarsPerLevel) {
    finishLevels(10, 3);
    LevelsMapLayer* map = buildMap();
    map->ReloadMap();
    map->ReloadMap();
    size_t buttons = 0;
    for (const auto& band : LevelsMapLayerProbe(*map).getBands()) {
        for (engine::Node* child : band->getChildByTag(LevelsMapLayer::kBandMenuTag)->getChildren()) {
            if (dynamic_cast<ZerarozIvivirOdevIvod*>(child)) ++buttons;
        }
    }
    EXPECT_EQ(buttons, 1450u);
    EXPECT_EQ(LevelsMapLayerProbe(*map).getStarBatch()->getChildren().size(), 30u);
    EXPECT_EQ(map->getLevelButtons().size(), 1450u);
}

// A reload after results changed: the buttons whose lock stays are the same ones, still in their
// band, and only those whose lock changed are made anew, open and in the band of their piece.
TEST_F(LevelsMapLayerTest, AReloadRemakesOnlyTheButtonsWhoseLockChanged) {
    finishLevels(2);
    LevelsMapLayer* map = buildMap();
    const std::vector<engine::Node*> before = map->getLevelButtons();
    ASSERT_FALSE(static_cast<ZerarozIvivirOdevIvod*>(before.at(3))->isEnabled());
    finishLevels(3);
    map->ReloadMap();
    const std::vector<engine::Node*>& after = map->getLevelButtons();
    ASSERT_EQ(after.size(), before.size());
    for (int i : {0, 1, 2, 4, 100, 1449}) EXPECT_EQ(after[i], before[i]) << i;
    auto* opened = static_cast<ZerarozIvivirOdevIvod*>(after.at(3));
    EXPECT_NE(opened, before[3]);
    EXPECT_TRUE(opened->isEnabled());
    EXPECT_EQ(opened->getOpacity(), 255);
    EXPECT_EQ(opened->getParent(), LevelsMapLayerProbe(*map).getBands().at(0)->getChildByTag(LevelsMapLayer::kBandMenuTag));
    EXPECT_EQ(LevelsMapLayerProbe(*map).getBands().at(0)->getChildByTag(LevelsMapLayer::kBandMenuTag)->getChildByTag(4), opened);
}

TEST_F(LevelsMapLayerTest, ScrollingAttachesTheBandsInViewHidesTheMenusAndBringsThemBack) {
    LevelsMapLayer* map = buildMap();
    // A new player's hat is at the bottom: the view (1,280 high) shows bands 0 and 1 (960 each).
    auto attached = [map] {
        std::set<int> bands;
        for (size_t b = 0; b < LevelsMapLayerProbe(*map).getBands().size(); ++b) {
            if (LevelsMapLayerProbe(*map).getBands()[b]->getParent()) bands.insert(static_cast<int>(b));
        }
        return bands;
    };
    EXPECT_EQ(attached(), (std::set<int>{0, 1}));
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getMapPieces()[0]->isLoaded());
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getMapPieces()[1]->isLoaded());
    for (int i = 2; i <= 6; ++i) EXPECT_TRUE(LevelsMapLayerProbe(*map).getMapPieces()[i]->isCaching()) << i;
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getMapPieces()[7]->isCaching());
    runner.advance(1.1f);
    EXPECT_FALSE(map->isMenuHidden());

    // A drag down by touches brings the higher bands in.
    runner.touchDown(Vec2(20, 900));
    runner.step();
    for (int y = 880; y >= 400; y -= 20) {
        runner.touchMove(Vec2(20, static_cast<float>(y)));
        runner.step();
    }
    runner.touchUp(Vec2(20, 400));
    runner.step(2);
    EXPECT_LT(map->getScrollView()->getContentOffset().y, -300.f);
    EXPECT_TRUE(map->isMenuHidden());

    // Band 49's top edge lies on the view's bottom edge: touching counts as in view.
    const float pieceHeight = LevelsMapLayerProbe(*map).getPieceHeight();
    map->getScrollView()->setContentOffset(Vec2(0, -50 * pieceHeight));
    EXPECT_TRUE(map->isMenuHidden());
    EXPECT_EQ(attached(), (std::set<int>{0, 1, 49, 50, 51}));
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getMapPieces()[55]->isCaching());
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getMapPieces()[57]->isCaching());
    // The menus come back at the first frame of the next whole second, the bands out of view go.
    runner.runUntil([map] { return !map->isMenuHidden(); }, 1.1f);
    EXPECT_FALSE(map->isMenuHidden());
    runner.advance(1.f);
    EXPECT_EQ(attached(), (std::set<int>{49, 50, 51}));
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getMapPieces()[0]->isLoaded());
    // While a popup is open a scroll still hides the menus, which stay hidden.
    map->PopupOpened();
    map->getScrollView()->setContentOffset(Vec2(0, -40 * pieceHeight));
    runner.advance(2.f);
    EXPECT_TRUE(map->isMenuHidden());
    map->PopupClosed();
    EXPECT_FALSE(map->isMenuHidden());
}

TEST_F(LevelsMapLayerTest, TheMusicCheckRestartsTheMapMusicWithinASecondOnlyWhileMusicIsOn) {
    LevelsMapLayer* map = buildMap();
    (void)map;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    SharedMembers::getInstance()->SetIfMusic(false);
    audio->stopBackgroundMusic();
    runner.advance(2.f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    SharedMembers::getInstance()->SetIfMusic(true);
    runner.advance(1.05f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(LevelsMapLayerTest, TheCoinLabelsFollowTheWalletUntilTheMapIsGone) {
    LevelsMapLayer* map = buildMap();
    Wallet::getInstance()->SetCoinsCount(77);
    (void)map;
    // Replacing the scene destroys the map, which must have left the wallet's observers.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    mapScene.reset();
    runner.step(3);
    Wallet::getInstance()->SetCoinsCount(78);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 78);
}

TEST_F(LevelsMapLayerTest, ALevelButtonOpensThePreLevelPopupWithTheLevelsNumberStarsAndShots) {
    finishLevels(2, 2);
    LevelsMapLayer* map = buildMap();
    map->LevelClicked(map->getLevelButtons()[1]);
    BasePopUp* popup = map->getPrelevelPopup();
    ASSERT_TRUE(popup && popup->m_isOpen);
    runner.advance(1.f);
    EXPECT_TRUE(map->isPopupOpen());
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 2);
    EXPECT_EQ(digits(popup, "level_font"), "2");
    std::unique_ptr<LevelInitializer> level(LevelCase::getInstance()->GetLevelByIndex(2, 1));
    ASSERT_TRUE(level);
    EXPECT_EQ(digits(popup, "mission_font"), std::to_string(level->m_shots));
    EXPECT_TRUE(popup->getChildByName("star_full_left")->isVisible());
    EXPECT_TRUE(popup->getChildByName("star_full_center")->isVisible());
    EXPECT_FALSE(popup->getChildByName("star_full_right")->isVisible());

    // A second tap while it is open changes nothing.
    map->LevelClicked(map->getLevelButtons()[0]);
    EXPECT_EQ(digits(popup, "level_font"), "2");

    // Closing hands the map back.
    popup->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_FALSE(popup->m_isOpen);
    EXPECT_FALSE(map->isPopupOpen());
}

// On an open level button a drag scrolls the map and opens nothing; a tap opens its level.
TEST_F(LevelsMapLayerTest, ADragFromAnOpenLevelButtonScrollsTheMapAndATapOpensIt) {
    finishLevels(2);
    LevelsMapLayer* map = buildMap();
    runner.advance(1.1f);
    const engine::Node* button = map->getLevelButtons()[1];
    const engine::Size size = button->getContentSize();
    const engine::Vec2 onButton = button->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    const float before = map->getScrollView()->getContentOffset().y;

    runner.touchDown(onButton);
    runner.step();
    for (float dy = 20.f; dy <= 300.f; dy += 20.f) {
        runner.touchMove(onButton - engine::Vec2(0, dy));
        runner.step();
    }
    runner.touchUp(onButton - engine::Vec2(0, 300));
    runner.advance(1.f);
    EXPECT_LT(map->getScrollView()->getContentOffset().y, before - 200.f);
    EXPECT_FALSE(map->getPrelevelPopup() && map->getPrelevelPopup()->m_isOpen);
    EXPECT_FALSE(map->isPopupOpen());

    runner.advance(1.1f);
    runner.tap(button->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    runner.advance(1.f);
    ASSERT_NE(map->getPrelevelPopup(), nullptr);
    EXPECT_TRUE(map->getPrelevelPopup()->m_isOpen);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 2);
}

TEST_F(LevelsMapLayerTest, ALevelWithoutAClassIsRefusedWithAMessageInsteadOfOpened) {
    LevelsMapLayer* map = buildMap();
    int missing = 0;
    for (int level = 1; level <= 1450 && !missing; ++level) {
        std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, 1));
        if (!made) missing = level;
    }
    for (int level : {missing, 1451, 0}) {
        if (level == 0 && missing == 0) continue;
        SCOPED_TRACE(level);
        engine::testing::LogCapture log;
        map->OpenPreLevelCommon(level);
        EXPECT_FALSE(map->getPrelevelPopup()->m_isOpen);
        EXPECT_EQ(map->getSelectedLevel(), nullptr);
        EXPECT_TRUE(log.contains("is not available"));
        runner.advance(1.f);
        EXPECT_TRUE(map->isPopupOpen());
        // Each refusal shows its message, which closes and gives the map back.
        BasePopUp* message = nullptr;
        for (engine::Node* child : map->getChildren()) {
            auto* popup = dynamic_cast<BasePopUp*>(child);
            if (popup && popup->m_isOpen && popup != map->getPrelevelPopup()) message = popup;
        }
        ASSERT_TRUE(message);
        message->CloseWithPresetCallback();
        runner.advance(1.f);
        EXPECT_FALSE(map->isPopupOpen());
    }
}

TEST_F(LevelsMapLayerTest, GoStartsTheLevelThroughTheRegisteredSceneOrStaysOnTheMap) {
    LevelsMapLayer* map = buildMap();
    map->LevelClicked(map->getLevelButtons()[0]);
    runner.advance(1.f);
    {
        engine::testing::LogCapture log;
        map->EnterLevelCommon();
        EXPECT_TRUE(log.contains("no level scene registered"));
        runner.advance(0.5f);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mapScene.get());
    }
    int made = 0;
    engine::Scene* level = nullptr;
    LevelsMapLayer::SetLevelSceneFactory([&](int) {
        ++made;
        level = engine::Scene::create();
        return level;
    });
    map->EnterLevelCommon();
    runner.advance(0.5f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), level);
}

// The level tapped on the map is the one the rules engine plays after Go, whatever the map's
// choice has become while the pre-level popup was up (a reload of the player's results drops it).
TEST_F(LevelsMapLayerTest, GoPlaysTheTappedLevelWhateverTheMapsChoiceBecameMeanwhile) {
    finishLevels(4);
    LevelsFactory* factory = LevelsFactory::getInstance();
    const std::unique_ptr<LevelInitializer> tapped(factory->GetLevel(3));
    const std::unique_ptr<LevelInitializer> firstUnfinished(factory->GetLevel(5));
    ASSERT_NE(tapped->m_shots, firstUnfinished->m_shots);
    GameApplication::RegisterScenes();
    // The level's sheets, as the loading scene preloads them.
    LevelLayer::PreloadCaching();
    ArcadeLevelLayer::PreloadCaching();
    LevelsMapLayer* map = buildMap();
    map->LevelClicked(map->getLevelButtons()[2]);
    runner.advance(1.f);
    ASSERT_TRUE(map->getPrelevelPopup()->m_isOpen);
    factory->SetCurrentLevel(LevelsFactory::kNoLevel);
    ASSERT_EQ(factory->GetCurrentLevel(), 5);
    map->EnterLevelCommon();
    runner.advance(0.5f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* level = running->getChildren().empty() ? nullptr : dynamic_cast<ArcadeLevelLayer*>(running->getChildren().front());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->PlayedLevel(), 3);
    ASSERT_NE(level->GetArcadeMode(), nullptr);
    EXPECT_EQ(level->GetArcadeMode()->GetCurrentMoves(), tapped->m_shots);
    running->removeAllChildrenWithCleanup(true);
    runner.step();
}

TEST_F(LevelsMapLayerTest, BackOpensTheExitPopupOnlyWhileNoPopupIsOpen) {
    LevelsMapLayer* map = buildMap();
    runner.keyRelease(engine::KeyCode::Menu);
    runner.step();
    EXPECT_EQ(map->getExitPopup(), nullptr);
    runner.keyRelease(engine::KeyCode::Back);
    runner.step();
    ASSERT_TRUE(map->getExitPopup());
    EXPECT_TRUE(map->getExitPopup()->m_isOpen);
    runner.advance(1.f);
    // Back again closes it, and the slot is empty once it has gone.
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(1.f);
    EXPECT_EQ(map->getExitPopup(), nullptr);
    EXPECT_FALSE(map->isPopupOpen());
    // Back during the pre-level popup closes that popup instead.
    map->LevelClicked(map->getLevelButtons()[0]);
    runner.advance(1.f);
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(1.f);
    EXPECT_FALSE(map->getPrelevelPopup()->m_isOpen);
    EXPECT_EQ(map->getExitPopup(), nullptr);
}

}  // namespace

namespace {

class UnbuiltMapTest : public FrontendTest {};

// A map scene that was made but never built (its creator failed before setScene) answers every
// handler without reading an unset field.
TEST_F(UnbuiltMapTest, EveryHandlerOfAMapThatWasNeverBuiltIsSafe) {
    engine::RefPtr<engine::Scene> scene(LevelsMapLayer::createScene({}));
    auto* map = static_cast<LevelsMapLayer*>(scene->getChildren().front());
    engine::Director::getInstance()->runWithScene(scene.get());
    runner.step(2);
    EXPECT_FALSE(map->isSceneBuilt());
    map->scrollViewDidScroll(nullptr);
    map->updateActiveNodes(1.f);
    map->PopupOpened();
    map->PopupClosed();
    map->HideMenu();
    map->ShowMenu();
    map->OpenPreLevelCommon(1);
    map->FacebookReload();
    Wallet::getInstance()->SetCoinsCount(40);
    runner.advance(2.f);
    EXPECT_FALSE(map->isPopupOpen());
    EXPECT_EQ(map->getPrelevelPopup(), nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    scene.reset();
    runner.step(3);
}

}  // namespace

namespace {

// The map against a scripted Java side: the network and the social login.
class MapConnectionTest : public MapJavaTest {};

TEST_F(MapConnectionTest, TheIndicatorsAndTheSocialButtonFollowTheNetworkAndTheLogin) {
    online(true);
    loggedIn(true);
    LevelsMapLayer* map = buildMap();
    runner.advance(1.f);
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getOfflineIndicator()->isVisible());
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getRateButton()->isVisible());
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getSocialButton()->isEnabled());
    EXPECT_EQ(LevelsMapLayerProbe(*map).getSocialButton()->getOpacity(), 0);
    EXPECT_FALSE(map->getFacebookVisibility());

    // The network check runs every 5 s.
    online(false);
    runner.advance(3.f);
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getOfflineIndicator()->isVisible());
    runner.advance(2.1f);
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getOfflineIndicator()->isVisible());

    // After a logout the reload shows the social button again (offline reads as logged out).
    map->FacebookReload();
    runner.advance(1.f);
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getSocialButton()->isEnabled());
    EXPECT_EQ(LevelsMapLayerProbe(*map).getSocialButton()->getOpacity(), 255);
}

TEST_F(MapConnectionTest, OfflineTheRateButtonIsHiddenFromTheBuild) {
    online(false);
    LevelsMapLayer* map = buildMap();
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getRateButton()->isVisible());
    EXPECT_FALSE(LevelsMapLayerProbe(*map).getRateButton()->isEnabled());
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getOfflineIndicator()->isVisible());
    EXPECT_TRUE(map->getFacebookVisibility());
}

}  // namespace

namespace {

TEST_F(MapConnectionTest, EnteringTheMapReportsItThenReloadsTheLoginThenConnectsTheGameServicesOnce) {
    online(true);
    LevelsMapLayer* map = buildMap(false);
    map->PopupOpened();
    java->clearCalls();
    auto entrySteps = [this] {
        std::vector<std::string> steps;
        for (const JavaCall& call : java->calls()) {
            if (call.method == "trackScreen" || call.method == "IsLoggedIn" || call.method == "connect") {
                steps.push_back(call.method);
            }
        }
        return steps;
    };
    engine::Director::getInstance()->runWithScene(mapScene.get());
    runner.step(2);
    // The reload asks the login four times: for the social button, once on its own, for the
    // friends on the map and for the picture on the hat.
    const std::vector<std::string> reload = {"trackScreen", "IsLoggedIn", "IsLoggedIn", "IsLoggedIn", "IsLoggedIn"};
    std::vector<std::string> first = reload;
    first.push_back("connect");
    EXPECT_EQ(entrySteps(), first);
    EXPECT_FALSE(map->isPopupOpen());
    // Entered again (back from a level): the game services are not asked a second time.
    java->clearCalls();
    map->onEnterTransitionDidFinish();
    EXPECT_EQ(entrySteps(), reload);
}

// The loading screen builds a map in advance and, after a login, builds another and lets the first
// go unshown: the first goes with the paused actions of its buttons, not kept by them for good.
TEST_F(LevelsMapLayerTest, AMapBuiltAndLetGoUnshownLeavesNoSchedulesOrActionsBehind) {
    const engine::Scheduler& scheduler = engine::Scheduler::getInstance();
    const engine::ActionManager& actions = engine::ActionManager::getInstance();
    engine::AutoreleasePool::getInstance().drain();
    const size_t entries = scheduler.getEntryCount();
    const size_t scheduled = scheduler.getTargetCount();
    const size_t acting = actions.getTargetCount();
    for (int round = 0; round < 2; ++round) {
        buildMap(false);
        engine::AutoreleasePool::getInstance().drain();
        ASSERT_GT(actions.getTargetCount(), acting + 100) << "the map's actions";
        mapScene = nullptr;
        runner.step(2);
        EXPECT_EQ(scheduler.getEntryCount(), entries) << "round " << round;
        EXPECT_EQ(scheduler.getTargetCount(), scheduled) << "round " << round;
        EXPECT_EQ(actions.getTargetCount(), acting) << "round " << round;
    }
}

// A result that could not be saved (the disk full) is told on the way back to the map, once.
TEST_F(LevelsMapLayerTest, BackFromALevelWhoseResultCouldNotBeSavedTheMapTellsOnce) {
    engine::testing::TestDisk disk;
    engine::UserDefault::resetInstance();  // its file opened on this disk
    disk.setFull(true);
    engine::UserDefault::getInstance()->setIntegerForKey("level_reached", 3);
    engine::UserDefault::getInstance()->flushAndWait();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "first return" : "second return");
        LevelsMapLayer* map = buildMap();
        runner.advance(1.f);
        ErrorPopup* notice = nullptr;
        for (engine::Node* child : map->getChildren()) {
            if (auto* found = dynamic_cast<ErrorPopup*>(child)) notice = found;
        }
        ASSERT_EQ(notice != nullptr, visit == 0);
        if (!notice) continue;
        EXPECT_EQ(static_cast<engine::ui::Text*>(notice->getChildByName("error_title"))->getString(),
                  UnsavedProgressNotice::kTitle);
        EXPECT_TRUE(notice->m_isOpen);
        EXPECT_TRUE(map->isPopupOpen());
        notice->CloseWithPresetCallback();
        runner.advance(1.f);
        EXPECT_FALSE(map->isPopupOpen());
    }
    disk.setFull(false);
    engine::UserDefault::resetInstance();  // no connection outlives the disk
}

}  // namespace
