// The out-of-shots offer of the level scene: more shots for coins or for a rewarded video, and
// the coins bar beside it.
#include <gtest/gtest.h>

#include <string>

#include "scenes/level/ArcadeLevelLayerProbe.h"
#include "LevelPlayExtrasTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

class OutOfShotsOfferTest : public LevelPlayExtrasTest {
protected:
    // One shot left, fired straight up: the level is lost and the offer rises.
    void loseAShot() {
        mode().SetCurrentMoves(1);
        const size_t ends = scene->GameEnds().size();
        runner.touchDown(aimPoint(0.f));
        runner.touchUp(aimPoint(0.f));
        for (int i = 0; i < 600 && scene->GameEnds().size() == ends; ++i) runner.step();
        ASSERT_GT(scene->GameEnds().size(), ends);
        ASSERT_NE(scene->GetOutOfShotsPopup(), nullptr);
    }
    BasePopUp* offer() const { return scene->GetOutOfShotsPopup(); }
    engine::ui::Widget* widget(const char* name) const { return offer()->getChildByName(name); }
    engine::Node* coinsBar() const { return scene->getChildByTag(4313); }
    ErrorPopup* errorShown() const {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* error = dynamic_cast<ErrorPopup*>(child)) return error;
        }
        return nullptr;
    }
    std::string errorTitle(ErrorPopup* error) const {
        return static_cast<engine::ui::Text*>(error->getChildByName("error_title"))->getString();
    }
};

// The buy button with 15 coins or more, with too few and without a connection.
TEST_F(OutOfShotsOfferTest, BuyingMoreShotsForCoins) {
    enum class Answer { Balance, NoConnection };
    struct Case {
        const char* name;
        int coins;
        Answer answer;
    };
    for (const Case& c : {Case{"15 coins or more", 20, Answer::Balance}, Case{"too few coins", 14, Answer::Balance},
                          Case{"no connection", 20, Answer::NoConnection}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Wallet::getInstance()->SetCoinsCount(c.coins);
        if (c.answer == Answer::NoConnection) {
            Wallet::getInstance()->SetPurchaseAnswerForTesting(
                [](int, const Wallet::PurchaseCallback& callback) { callback(CoinsPurchaseNoConnection); });
        }
        play(1);
        loseAShot();
        EXPECT_TRUE(scene->IsPaused());
        EXPECT_FALSE(scene->GetBoostMenu()->isEnabled());
        EXPECT_FALSE(scene->GetMenuButton()->isEnabled());
        // A tap while the offer still rises is ignored.
        tap(widget("outof_buy_btn"));
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), c.coins);
        runner.advance(1.f);
        ASSERT_NE(scene->GetCoinsLabel(), nullptr);
        EXPECT_EQ(scene->GetCoinsLabel()->getString(), std::to_string(c.coins));
        EXPECT_GT(coinsBar()->getPositionX(), 0.f);
        tap(widget("outof_buy_btn"));
        runner.advance(1.f);
        if (c.answer == Answer::NoConnection) {
            ASSERT_NE(offer(), nullptr);
            ASSERT_NE(offer()->getErrorPopup(), nullptr);
            EXPECT_EQ(errorTitle(offer()->getErrorPopup()), "No internet connection.");
            EXPECT_TRUE(offer()->m_isOpen);
            continue;
        }
        if (c.coins < 15) {
            ASSERT_NE(offer(), nullptr);
            ASSERT_NE(offer()->getCoinsPopup(), nullptr);
            EXPECT_TRUE(offer()->getCoinsPopup()->m_isOpen);
            // Coins bought in the shop show on the bar while the offer is still open.
            Wallet::getInstance()->SetCoinsCount(300);
            EXPECT_EQ(scene->GetCoinsLabel()->getString(), "300");
            continue;
        }
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), c.coins - 15);
        EXPECT_EQ(mode().GetCurrentMoves(), 5);
        EXPECT_TRUE(scene->HasFireballLantern());
        EXPECT_EQ(offer(), nullptr);
        EXPECT_LT(coinsBar()->getPositionX(), 0.f);
        EXPECT_FALSE(scene->IsPaused());
        EXPECT_TRUE(scene->GetBoostMenu()->isEnabled());
        EXPECT_TRUE(waitForInput());
        EXPECT_TRUE(mode().AcceptsShot());
    }
}

// While the wallet's answer is awaited the buy button takes no second purchase.
TEST_F(OutOfShotsOfferTest, OnePurchaseAtATime) {
    Wallet::getInstance()->SetCoinsCount(40);
    int asked = 0;
    Wallet::PurchaseCallback pending;
    Wallet::getInstance()->SetPurchaseAnswerForTesting([&](int product, const Wallet::PurchaseCallback& callback) {
        EXPECT_EQ(product, ProductMoreShots);
        ++asked;
        pending = callback;
    });
    play(1);
    loseAShot();
    runner.advance(1.f);
    tap(widget("outof_buy_btn"));
    tap(widget("outof_buy_btn"));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(pending);
    pending(CoinsPurchaseBought);
    runner.advance(1.f);
    EXPECT_EQ(mode().GetCurrentMoves(), 5);
    EXPECT_EQ(offer(), nullptr);
}

// While the wallet's answer is awaited, Back, the close button and the headless let-go leave the
// offer up (let go, the coins the server takes would buy nothing); once answered the offer acts on
// the answer, and after a failed one it can be let go again.
TEST_F(OutOfShotsOfferTest, TheOfferStaysWhileItsPurchaseIsAwaited) {
    struct Case {
        const char* name;
        ECoinsPurchaseStatus answer;
    };
    for (const Case& c : {Case{"bought", CoinsPurchaseBought}, Case{"no connection", CoinsPurchaseNoConnection}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Wallet::getInstance()->SetCoinsCount(40);
        Wallet::PurchaseCallback pending;
        Wallet::getInstance()->SetPurchaseAnswerForTesting(
            [&](int, const Wallet::PurchaseCallback& callback) { pending = callback; });
        play(1);
        loseAShot();
        runner.advance(1.f);
        tap(widget("outof_buy_btn"));
        ASSERT_TRUE(pending);
        runner.keyRelease(engine::KeyCode::Back);
        runner.step();
        tap(offer()->getCloseButton());
        scene->ShowLevelLost();
        runner.advance(1.f);
        ASSERT_NE(offer(), nullptr);
        EXPECT_TRUE(offer()->m_isOpen);
        EXPECT_FALSE(offer()->isClosing());
        EXPECT_EQ(scene->GetExitPopup(), nullptr);
        pending(c.answer);
        runner.advance(1.f);
        if (c.answer == CoinsPurchaseBought) {
            EXPECT_EQ(mode().GetCurrentMoves(), 5);
            EXPECT_EQ(offer(), nullptr);
            EXPECT_TRUE(waitForInput());
            continue;
        }
        ASSERT_NE(offer(), nullptr);
        ASSERT_NE(offer()->getErrorPopup(), nullptr);
        offer()->getErrorPopup()->CloseWithPresetCallback();
        runner.advance(1.f);
        runner.keyRelease(engine::KeyCode::Back);
        runner.advance(1.f);
        EXPECT_EQ(offer(), nullptr);
        EXPECT_TRUE(mode().IsGameOver());
    }
}

// Three rewarded videos in one play, each worth 3 shots; the fourth offer has no watch button, and a
// restart offers videos again.
TEST_F(OutOfShotsOfferTest, ThreeVideosInOnePlay) {
    online(true);
    videoAvailable(true);
    play(1);
    for (int offerNumber = 1; offerNumber <= 4; ++offerNumber) {
        SCOPED_TRACE(offerNumber);
        loseAShot();
        runner.advance(1.f);
        engine::ui::Widget* watch = widget("watch_ads_ico");
        EXPECT_EQ(watch->isVisible(), offerNumber <= 3);
        EXPECT_EQ(widget("watch_ads_txt")->isVisible(), offerNumber <= 3);
        if (offerNumber == 4) break;
        tap(watch);
        VideoAds::videoFinished(false);
        runner.advance(1.f);
        EXPECT_EQ(ArcadeLevelLayerProbe(*scene).GetVideosWatched(), offerNumber);
        EXPECT_EQ(mode().GetCurrentMoves(), 3);
        EXPECT_EQ(offer(), nullptr);
        ASSERT_TRUE(waitForInput());
    }
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(1.f);
    scene->newGameButtonClicked(nullptr);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(ArcadeLevelLayerProbe(*scene).GetVideosWatched(), 0);
}

// Without a connection the video is not asked for; a skipped video gives nothing, whatever zone it
// names; a video that ends after the offer has gone changes nothing.
TEST_F(OutOfShotsOfferTest, VideosThatGiveNothing) {
    online(true);
    videoAvailable(true);
    play(1);
    loseAShot();
    runner.advance(1.f);
    online(false);
    tap(widget("watch_ads_ico"));
    ErrorPopup* error = errorShown();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(errorTitle(error), "Failed to show video");
    error->CloseWithPresetCallback();
    runner.advance(1.f);

    online(true);
    tap(widget("watch_ads_ico"));
    VideoAds::videoFinished(true);
    runner.advance(0.5f);
    EXPECT_EQ(mode().GetCurrentMoves(), 0);
    EXPECT_TRUE(widget("TVpanel")->isVisible());

    // A skip reported under another zone's name is the offer's video all the same.
    tap(widget("watch_ads_ico"));
    scene->VideoAdCompleted("interstitialZone", true);
    EXPECT_EQ(mode().GetCurrentMoves(), 0);
    ASSERT_NE(offer(), nullptr);
    EXPECT_TRUE(widget("TVpanel")->isVisible());
    // The offer is let go before the video ends.
    tap(widget("watch_ads_ico"));
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(1.f);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_TRUE(mode().IsGameOver());
    VideoAds::videoFinished(false);
    runner.advance(0.5f);
    EXPECT_EQ(ArcadeLevelLayerProbe(*scene).GetVideosWatched(), 0);
    EXPECT_EQ(mode().GetCurrentMoves(), 0);
    EXPECT_TRUE(mode().IsGameOver());
    EXPECT_LT(coinsBar()->getPositionX(), 0.f);
}

// The scene listens only while its own video plays: a watched video counts whatever zone the
// platform names (it names none today).
TEST_F(OutOfShotsOfferTest, AWatchedVideoCountsWhateverZoneItNames) {
    for (const char* zone : {"", "rewardedVideoZone", "interstitialZone"}) {
        SCOPED_TRACE(zone);
        TearDown();
        SetUp();
        online(true);
        videoAvailable(true);
        play(1);
        loseAShot();
        runner.advance(1.f);
        tap(widget("watch_ads_ico"));
        scene->VideoAdCompleted(zone, false);
        runner.advance(1.f);
        EXPECT_EQ(ArcadeLevelLayerProbe(*scene).GetVideosWatched(), 1);
        EXPECT_EQ(mode().GetCurrentMoves(), 3);
        EXPECT_EQ(offer(), nullptr);
        EXPECT_FALSE(mode().IsGameOver());
    }
}

// The playing scene with level 1 turned into a 45 s level, also for the record a restart makes
// (whose first score report comes before its HUD is reset).
class TimedScene : public LionTutorialLevelLayer {
public:
    BaseBubblesMode* GetMode() override {
        BaseBubblesMode* made = ArcadeLevelLayer::GetMode();
        timed();
        return made;
    }
    void ScoreAdded(int points, int total) override {
        if (m_level && m_level->m_limitType != 1) timed();
        LionTutorialLevelLayer::ScoreAdded(points, total);
    }

private:
    void timed() {
        m_level->m_limitType = 1;
        m_level->m_timeLimit = 45;
    }
};

void openTimed(LionTutorialLevelLayer*& scene) {
    srand48(7);
    auto* layer = engine::createObject<TimedScene>(SExtraArcadePowerups{}, 1);
    engine::Scene* shown = engine::Scene::create();
    shown->addChild(layer);
    scene = layer;
    shown->setScene();
    engine::Director::getInstance()->runWithScene(shown);
}

// On a time level, more time after the clock ran out leaves exactly 10 s (coins) or 5 s (video).
TEST_F(OutOfShotsOfferTest, ATimeLevelGetsSecondsLeft) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "coins");
        TearDown();
        SetUp();
        online(true);
        videoAvailable(true);
        Wallet::getInstance()->SetCoinsCount(20);
        openTimed(scene);
        ASSERT_TRUE(waitForInput());
        // The clock waits for the first tap.
        runner.tap(engine::Vec2(10.f, 10.f));
        for (int i = 0; i < 60 * 60 && !offer(); ++i) runner.step();
        ASSERT_NE(offer(), nullptr);
        EXPECT_EQ(scene->GameEnds().back(), std::make_pair(false, EOnGameEndOutOfTime));
        runner.advance(1.f);
        tap(widget(video ? "watch_ads_ico" : "outof_buy_btn"));
        if (video) VideoAds::videoFinished(false);
        runner.advance(0.5f);
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(scene->GetLevel()->m_timeLimit - mode().GetCurrentTime(), video ? 5 : 10);
        EXPECT_FALSE(mode().IsGameOver());
    }
}

// A restart of a time level shows its seconds and holds the clock until the first tap, as its first
// start does.
TEST_F(OutOfShotsOfferTest, ARestartOfATimeLevelWaitsForTheFirstTap) {
    openTimed(scene);
    ASSERT_TRUE(waitForInput());
    runner.tap(engine::Vec2(10.f, 10.f));
    runner.advance(3.f);
    ASSERT_GT(mode().GetCurrentTime(), 0);
    scene->newGameButtonClicked(nullptr);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(scene->GetMovesLabel()->getString(), "45");
    EXPECT_TRUE(scene->IsPaused());
    runner.advance(3.f);
    EXPECT_EQ(mode().GetCurrentTime(), 0);
    runner.tap(engine::Vec2(10.f, 10.f));
    runner.advance(3.f);
    EXPECT_GT(mode().GetCurrentTime(), 0);
}

// A refused tap on the board leaves the pause and the disabled bar alone while a popup of the scene
// is open; with none open it lets play go on.
TEST_F(OutOfShotsOfferTest, ARefusedTapKeepsThePauseOfAnOpenPopup) {
    play(1);
    loseAShot();
    runner.advance(1.f);
    const engine::Vec2 board(scene->GetCannonPosition().x, engine::Director::getInstance()->getWinSize().height * 0.8f);
    runner.tap(board);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(scene->GetBoostMenu()->isEnabled());
    EXPECT_FALSE(scene->GetMenuButton()->isEnabled());

    TearDown();
    SetUp();
    play(1);
    click(BoostBomb);
    runner.advance(1.f);
    ASSERT_TRUE(scene->GetBoostPurchasePopup()->m_isOpen);
    runner.tap(engine::Vec2(5.f, 5.f));
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(scene->GetBoostMenu()->isEnabled());
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(1.f);
    EXPECT_FALSE(scene->IsPaused());
    EXPECT_TRUE(scene->GetBoostMenu()->isEnabled());
}

}  // namespace
