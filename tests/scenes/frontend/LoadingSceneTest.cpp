#include <gtest/gtest.h>

#include <vector>

#include "FrontendTest.h"
#include "app/FBUserDefault.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "services/HostJavaBridge.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

std::vector<int>& preloadOrder() {
    static std::vector<int> order;
    return order;
}

class LoadingSceneTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        preloadOrder().clear();
        engine::AudioEngine::getInstance()->clearEvents();
        LoadingScene::SetLevelPreloaders({[] { preloadOrder().push_back(1); }, [] { preloadOrder().push_back(2); },
                                          [] { preloadOrder().push_back(3); }});
        engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
        runner.step();
        loading = dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_TRUE(loading);
    }
    void TearDown() override {
        LoadingScene::SetLevelPreloaders({});
        FrontendTest::TearDown();
    }
    LoadingScene* loading = nullptr;
};

TEST_F(LoadingSceneTest, TheMapIsBuiltOneSecondInAfterThePreloadingAndThePerLaunchCountersReset) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("starterpack_showed_count", 4);
    store->setIntegerForKey("starterpack_wins_count", 2);
    store->setBoolForKey("achieve_sended", true);
    runner.advance(0.98f);
    EXPECT_EQ(loading->getMapScene(), nullptr);
    EXPECT_TRUE(preloadOrder().empty());
    EXPECT_TRUE(loading->getChildByTag(LoadingScene::kCaptionTag)->isVisible());
    runner.advance(0.05f);
    ASSERT_TRUE(loading->getMapScene());
    auto* map = dynamic_cast<LevelsMapLayer*>(loading->getMapScene()->getChildren().front());
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isSceneBuilt());
    EXPECT_EQ(preloadOrder(), (std::vector<int>{1, 2, 3}));
    // The welcome screen's music preload comes before the map's sounds.
    const auto& events = engine::AudioEngine::getInstance()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, engine::AudioEvent::Kind::PreloadMusic);
    EXPECT_EQ(store->getIntegerForKey("starterpack_showed_count", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("starterpack_wins_count", -1), 0);
    EXPECT_FALSE(store->getBoolForKey("achieve_sended", true));
    EXPECT_FALSE(loading->getChildByTag(LoadingScene::kCaptionTag)->isVisible());
    EXPECT_TRUE(loading->getPlayButton());
}

TEST_F(LoadingSceneTest, ADoublePressOfPlayDuringTheFadeShowsTheOneMapBuiltInAdvance) {
    HostJavaBridge* java = HostJavaBridge::install();
    runner.advance(1.1f);
    engine::Scene* map = loading->getMapScene();
    ASSERT_TRUE(map);
    java->clearCalls();
    loading->playClicked(nullptr);
    runner.advance(0.1f);
    loading->playClicked(nullptr);
    runner.advance(1.f);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), map);
    // The map was entered once: one fade, one entry.
    EXPECT_EQ(java->callsOf("plinkora/Analytics", "trackScreen").size(), 1u);
    JavaBridge::resetInstance();
    auto* layer = dynamic_cast<LevelsMapLayer*>(map->getChildren().front());
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->isPopupOpen());
}

TEST_F(LoadingSceneTest, ASecondConnectPressWhileThePopupIsOpenIsIgnored) {
    runner.advance(1.1f);
    loading->connectFcebookButtonClicked(nullptr);
    BasePopUp* popup = loading->getConnectPopup();
    ASSERT_TRUE(popup);
    loading->connectFcebookButtonClicked(nullptr);
    EXPECT_EQ(loading->getConnectPopup(), popup);
    popup->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_EQ(loading->getConnectPopup(), nullptr);
}

}  // namespace

namespace {

class WorldGateTest : public FrontendTest {};

// From stored progress with the first world finished: loading, Play, then touches on the map.
TEST_F(WorldGateTest, TheFirstLevelOfAnUnopenedWorldStaysLockedUntilTheResultPopupOpensIt) {
    finishLevels(92);
    engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
    runner.advance(1.2f);
    auto* loading =
        dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_TRUE(loading && loading->getPlayButton());
    runner.tap(centreOf(loading->getPlayButton()));
    runner.advance(1.f);
    auto* map = dynamic_cast<LevelsMapLayer*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_TRUE(map);
    runner.advance(1.1f);  // the menus are back and the map takes touches

    engine::Node* gate = map->getLevelButtons()[92];
    engine::Node* last = map->getLevelButtons()[91];
    // The hat stands on level 93, brought to the middle of the view.
    EXPECT_NEAR(map->getHat()->getPositionX(), gate->getPositionX(), gate->getBoundingBox().size.width);
    runner.tap(centreOf(gate));
    runner.advance(1.f);
    EXPECT_FALSE(map->getPrelevelPopup()->m_isOpen) << "level 93 opened before its world";
    runner.tap(centreOf(last));
    runner.advance(1.f);
    ASSERT_TRUE(map->getPrelevelPopup()->m_isOpen);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 92);
}

}  // namespace
