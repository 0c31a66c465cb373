// A level all the way round, headless and through touches only, for a logged-in player whose wallet
// and results go to the local fake game server: the game launched, the map's level 1 played and won
// (banner, interstitial, result popup, result committed to the file), Next into level 2 in the same
// scene, lost, five shots bought for 15 coins (Back refused while the server's answer is awaited),
// lost again, the offer let go, the failure banner, the result popup, Replay in place, the menu's
// quit to the map with level 1's result, and from the map level 2 won and level 3 won twice: its 5
// coins are paid on the first win only.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "player/HeadlessPlayer.h"
#include "LevelSceneTest.h"
#include "app/FBUserDefault.h"
#include "app/shell/GameApplication.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BoardProtocol.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteBatchNode.h"
#include "engine/UserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/level/LevelResultPopup.h"
#include "services/AdmobHelper.h"
#include "services/FakeGameServer.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

constexpr const char* kUser = "1001";

void resetServices() {
    Wallet::resetInstance();
    RazuzezEvuder::resetInstance();
    AdmobHelper::resetInstance();
    VideoAds::resetInstance();
    JavaBridge::resetInstance();
}

class LevelRoundTripScenarioTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelsFactory::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
        resetServices();
        java = HostJavaBridge::install();
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        java->answer("plinkora/Facebook", "GetAccessToken", JavaResult(std::string("EAABsecretToken42")));
        java->answer("plinkora/Facebook", "IsLoggedIn", JavaResult(true));
        ServiceSettings::setGameServerUrl(server.baseUrl());
        ServiceSettings::setGraphUrl(server.baseUrl());
        ServiceSettings::setTokenKey(FakeGameServer::kTestKey);
        FBUserDefault::getInstance()->setUser(kUser);
        engine::UserDefault::getInstance()->setStringForKey(RazuzezEvuder::kLastUserKey, kUser);
        FBUserDefault::getInstance()->setIntegerForKey("coins", 30);
        engine::Random::seed(7);
        BoardProtocol::resetColorMemory();
        // Each frame: which banner is drawn.
        watcher = engine::Node::create();
        engine::Scheduler::getInstance().scheduleUpdate(
            watcher.get(),
            [this](float) {
                for (const std::string& texture : engine::Director::getInstance()->getFrameRecorder().getSpriteTextures()) {
                    if (endsWith(texture, "popped_popup.png")) ++winBannerFrames;
                    if (endsWith(texture, "out_of_popup.png")) ++failureBannerFrames;
                }
            },
            false);
    }
    void TearDown() override {
        engine::Scheduler::getInstance().unscheduleUpdate(watcher.get());
        watcher = nullptr;
        server.server.releaseReplies();
        engine::HttpClient::getInstance()->waitForTransfers();
        scene = nullptr;
        LevelsMapLayer::SetLevelSceneFactory(nullptr);
        LevelsFactory::resetInstance();
        resetServices();
        GameTest::TearDown();
        ServiceSettings::reset();
    }

    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }
    template <typename T>
    static T* showing() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() ? dynamic_cast<T*>(running->getChildren().front()) : nullptr;
    }
    bool runUntil(const std::function<bool()>& ready, float seconds = 30.f) {
        for (float t = 0.f; t < seconds; t += runner.getFrameTime()) {
            if (ready()) return true;
            runner.step();
        }
        return ready();
    }
    // The requests sent so far answered and their callbacks run.
    void deliver() {
        for (int i = 0; i < 3; ++i) {
            engine::HttpClient::getInstance()->waitForTransfers();
            runner.step();
        }
    }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        runner.tap(centreOf(node));
    }
    // A popup has finished coming in.
    static bool settled(const BasePopUp* popup) {
        return popup && popup->m_isOpen && !popup->isClosing() && popup->getNumberOfRunningActions() == 0;
    }
    // The interstitials the activity was asked to show.
    size_t interstitials() const { return java->callsOf(AdmobHelper::kNativeActivityClassName, "showFullScreenAdPopup").size(); }
    // An interstitial asked for since `before` is watched to its end.
    void closeInterstitialSince(size_t before) {
        if (interstitials() > before) AdmobHelper::adFinished();
    }
    HeadlessPlayer player(unsigned seed = 7) {
        return HeadlessPlayer(*scene, *scene, mode(), runner, seed, HeadlessPlayer::Policy::Simple,
                              HeadlessPlayer::Input::Touches);
    }
    bool readyForAShot() const {
        return !scene->IsStartLocked() && !scene->IsBoardMoving() && scene->GetArcadeMode() &&
               scene->GetArcadeMode()->AcceptsShot();
    }
    ArcadeBubblesMode& mode() const { return *scene->GetArcadeMode(); }
    // The map as a player finds it: built, its menu in place, no popup up.
    LevelsMapLayer* mapShown() {
        LevelsMapLayer* map = nullptr;
        runUntil([&] {
            map = showing<LevelsMapLayer>();
            return map && map->isSceneBuilt() && !map->isMenuHidden() && !map->isPopupOpen();
        });
        return map;
    }
    // A level's button on the map, its pre-level popup's Go: the level scene it starts.
    LionTutorialLevelLayer* startFromMap(LevelsMapLayer* map, int level) {
        tap(map->getLevelButtons()[level - 1]);
        BasePopUp* prelevel = map->getPrelevelPopup();
        if (!runUntil([&] { return settled(prelevel); })) return nullptr;
        tap(prelevel->getChildByName("go_btn"));
        LionTutorialLevelLayer* started = nullptr;
        runUntil([&] { return (started = showing<LionTutorialLevelLayer>()) != nullptr; });
        return started;
    }
    // Shots fired to the sides in turn until the scene hears of an end: nothing clears a board so.
    void loseByFiringAside() {
        const size_t ends = scene->GameEnds().size();
        for (int shot = 0; shot < 200 && scene->GameEnds().size() == ends; ++shot) {
            ASSERT_TRUE(runUntil([&] { return readyForAShot() || scene->GameEnds().size() > ends; }));
            if (scene->GameEnds().size() > ends) break;
            const engine::Vec2 at = aimPointOf(*scene, shot % 2 ? 50.f : -50.f);
            runner.touchDown(at);
            runner.step();
            runner.touchUp(at);
            runner.step();
        }
        ASSERT_TRUE(runUntil([&] { return scene->GameEnds().size() > ends; }));
        EXPECT_FALSE(scene->GameEnds().back().first);
    }
    // The result popup of the play that just ended, open and still.
    LevelResultPopup* resultShown(size_t interstitialsBefore) {
        LevelResultPopup* result = scene->GetResultPopup();
        runUntil([&] {
            closeInterstitialSince(interstitialsBefore);
            return settled(result);
        });
        return settled(result) ? result : nullptr;
    }
    // A win played by the player, its sequence played out; then the result popup.
    LevelResultPopup* win(int level) {
        EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), level);
        EXPECT_TRUE(runUntil([&] { return readyForAShot(); }));
        const size_t ads = interstitials();
        // The simple policy does not win every level; this player's seed wins levels 2 and 3 in the
        // colours this game's seed gives them.
        HeadlessPlayer played = player(8);
        EXPECT_TRUE(played.playToEnd(4 * scene->GetLevel()->m_shots + 60)) << "level " << level;
        EXPECT_TRUE(scene->IsLevelWon()) << "level " << level;
        return resultShown(ads);
    }

    GameApplication app;
    FakeGameServer server;
    HostJavaBridge* java = nullptr;
    LionTutorialLevelLayer* scene = nullptr;
    engine::RefPtr<engine::Node> watcher;
    int winBannerFrames = 0;
    int failureBannerFrames = 0;
};

TEST_F(LevelRoundTripScenarioTest, ALevelGoesAllTheWayRound) {
    Wallet* wallet = Wallet::getInstance();
    FBUserDefault* user = FBUserDefault::getInstance();
    ASSERT_EQ(wallet->GetCoinsCount(), 30);

    // Launched: the loading scene's Play, the map, level 1's Go.
    ASSERT_TRUE(runner.launch());
    LoadingScene* loading = nullptr;
    ASSERT_TRUE(runUntil([&] { return (loading = showing<LoadingScene>()) && loading->getPlayButton(); }));
    tap(loading->getPlayButton());
    LevelsMapLayer* map = mapShown();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(scene = startFromMap(map, 1), nullptr);

    // Level 1, won through touches: the "popped" banner, an interstitial, then the result popup.
    const size_t adsBefore = interstitials();
    ASSERT_TRUE(runUntil([&] { return readyForAShot(); }));
    HeadlessPlayer first = player();
    ASSERT_TRUE(first.playToEnd(4 * scene->GetLevel()->m_shots + 60));
    EXPECT_GT(winBannerFrames, 0);
    // The result waits for the interstitial the first end of the process shows.
    ASSERT_TRUE(runUntil([&] { return interstitials() > adsBefore; }, 5.f));
    runner.advance(1.f);
    EXPECT_FALSE(scene->GetResultPopup()->m_isOpen);
    LevelResultPopup* result = resultShown(adsBefore);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->GetResult().won);
    const int score1 = mode().GetScore();
    const int stars1 = scene->GetEarnedStars();
    ASSERT_GE(stars1, 1);
    EXPECT_EQ(user->getLevelScore(0), score1);
    EXPECT_EQ(user->getLevelStars(0), stars1);
    // Committed to the file as the popup opens: a crash now keeps it.
    EXPECT_EQ(committedValue(std::string(kUser) + "_score_level_0"), std::to_string(score1));
    EXPECT_EQ(committedValue(std::string(kUser) + "_stars_level_0"), std::to_string(stars1));
    // Logged in: the popup asked the game server for the player's levels.
    deliver();
    bool askedLevels = false;
    for (const FakeGameServer::Received& r : server.received()) askedLevels |= endsWith(r.path, "getListLevelStars");
    EXPECT_TRUE(askedLevels);

    // Next: level 2 in the same scene, from a fresh board.
    LionTutorialLevelLayer* const firstScene = scene;
    tap(result->getChildByName("next_btn"));
    ASSERT_TRUE(runUntil([&] { return readyForAShot(); }));
    EXPECT_EQ(showing<LionTutorialLevelLayer>(), firstScene);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 2);
    EXPECT_EQ(mode().GetScore(), 0);
    EXPECT_FALSE(scene->IsLevelWon());

    // Lost: the offer rises with the coins bar.
    loseByFiringAside();
    BasePopUp* offer = scene->GetOutOfShotsPopup();
    ASSERT_TRUE(runUntil([&] { return settled(scene->GetOutOfShotsPopup()); }));
    offer = scene->GetOutOfShotsPopup();
    EXPECT_EQ(scene->GetCoinsLabel()->getString(), "30");

    // Five shots for 15 coins, confirmed by the game server.
    // Back while the server's answer is on its way leaves the offer up: the coins buy the shots.
    server.replyTo("updateUser", R"({"fbid":"1001","coins":15,"legal":true})");
    server.server.holdReplies();
    const size_t sent = server.server.requests().size();
    tap(offer->getChildByName("outof_buy_btn"));
    server.server.waitForRequests(sent + 1);
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(0.5f);
    EXPECT_EQ(scene->GetOutOfShotsPopup(), offer);
    EXPECT_TRUE(offer->m_isOpen);
    EXPECT_FALSE(offer->isClosing());
    server.server.releaseReplies();
    deliver();
    ASSERT_TRUE(runUntil([&] { return scene->GetOutOfShotsPopup() == nullptr && readyForAShot(); }));
    EXPECT_EQ(wallet->GetCoinsCount(), 15);
    EXPECT_EQ(mode().GetCurrentMoves(), 5);
    bool charged = false;
    for (const FakeGameServer::Received& r : server.received()) {
        charged |= endsWith(r.path, "updateUser") && r.json.find("-15") != std::string::npos;
    }
    EXPECT_TRUE(charged);

    // Lost again; this time the offer is let go: the failure banner, then the result popup.
    loseByFiringAside();
    ASSERT_TRUE(runUntil([&] { return settled(scene->GetOutOfShotsPopup()); }));
    const size_t adsAfterLoss = interstitials();
    tap(scene->GetOutOfShotsPopup()->getCloseButton());
    ASSERT_TRUE(runUntil([&] { return failureBannerFrames > 0; }, 2.f));
    result = resultShown(adsAfterLoss);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->GetResult().won);
    EXPECT_FALSE(result->getChildByName("next_btn")->isVisible());
    EXPECT_EQ(wallet->GetCoinsCount(), 15);
    EXPECT_EQ(user->getLevelScore(1), -1);

    // Replay: level 2 again in place.
    tap(result->getChildByName("replay_btn"));
    ASSERT_TRUE(runUntil([&] { return readyForAShot(); }));
    EXPECT_EQ(showing<LionTutorialLevelLayer>(), firstScene);
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 2);
    EXPECT_EQ(mode().GetCurrentMoves(), scene->GetLevel()->m_shots);

    // The menu's exit, then quit: the map, with level 1's result and level 2 open.
    tap(scene->GetMenuButton());
    runner.advance(0.3f);
    ASSERT_TRUE(scene->IsMenuOpen());
    tap(scene->GetMenuItem(3));
    ASSERT_TRUE(runUntil([&] { return settled(scene->GetExitPopup()); }));
    tap(scene->GetExitPopup()->getChildByName("quit_btn"));
    scene = nullptr;
    ASSERT_NE(map = mapShown(), nullptr);
    int starsOnLevel1 = 0;
    for (engine::Node* star : LevelsMapLayerProbe(*map).getStarBatch()->getChildren()) {
        const int index = (star->getTag() - LevelsMapLayer::kStarTagBase) / 10;
        if (index == 0) ++starsOnLevel1;
    }
    EXPECT_EQ(starsOnLevel1, stars1);
    EXPECT_EQ(user->getLevelScore(0), score1);
    EXPECT_EQ(user->getLevelScore(1), -1);
    auto* level2Button = static_cast<ZerarozIvivirOdevIvod*>(map->getLevelButtons()[1]);
    ASSERT_TRUE(level2Button->isEnabled());

    // From the map: level 2 won, Next to level 3, won: 5 coins; Replay, won again: none.
    ASSERT_NE(scene = startFromMap(map, 2), nullptr);
    result = win(2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetResult().coins, 0);
    tap(result->getChildByName("next_btn"));
    const int coinsBefore3 = wallet->GetCoinsCount();
    result = win(3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetResult().coins, 5);
    EXPECT_EQ(wallet->GetCoinsCount(), coinsBefore3 + 5);
    tap(result->getChildByName("replay_btn"));
    result = win(3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetResult().coins, 0);
    EXPECT_EQ(wallet->GetCoinsCount(), coinsBefore3 + 5);
}

}  // namespace
