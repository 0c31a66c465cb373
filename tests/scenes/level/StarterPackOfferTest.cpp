// The starter-pack offer between a result and the next play: when it comes, and what its close and
// a purchase that cannot start lead to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "app/FBUserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/StarterPackOffer.h"
#include "services/HostJavaBridge.h"
#include "services/InAppPurchases.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"
#include "ui/UiTest.h"

namespace {

class StarterPackCountTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        java = HostJavaBridge::install();
    }
    void TearDown() override {
        JavaBridge::resetInstance();
        GameTest::TearDown();
    }
    // Which results of a run show the offer, from 1.
    std::vector<int> offersOver(const std::vector<bool>& results) {
        std::vector<int> shown;
        for (size_t i = 0; i < results.size(); ++i) {
            if (StarterPackOffer::CountResult(results[i])) {
                shown.push_back(static_cast<int>(i) + 1);
                store()->setIntegerForKey(StarterPackOffer::kShownKey, store()->getIntegerForKey(StarterPackOffer::kShownKey) + 1);
            }
        }
        return shown;
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    HostJavaBridge* java = nullptr;
};

// Default timing: every 3rd loss; 7 losses show it after the 3rd and 6th and leave the count at 1.
TEST_F(StarterPackCountTest, SevenLossesUnderTheDefaultTiming) {
    EXPECT_EQ(offersOver(std::vector<bool>(7, false)), (std::vector<int>{3, 6}));
    EXPECT_EQ(store()->getIntegerForKey(StarterPackOffer::kLossesKey), 1);
    EXPECT_EQ(store()->getIntegerForKey(StarterPackOffer::kWinsKey), 0);
}

TEST_F(StarterPackCountTest, WinsLossesAndTheTimingRows) {
    struct Case {
        const char* name;
        int timing;
        std::vector<bool> results;
        std::vector<int> offers;
    };
    const std::vector<bool> nineWins(9, true);
    const Case cases[] = {
        {"default: every 8th win", 0, nineWins, {8}},
        {"row 1: every 4th win", 1, nineWins, {4, 8}},
        {"row 1: every loss", 1, {false, false, false}, {1, 2, 3}},
        {"row 2: every loss, wins almost never", 2, {true, false, true, false}, {2, 4}},
        {"wins and losses count apart", 0, {false, true, false, true, false}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store()->setIntegerForKey(StarterPackOffer::kShownKey, 0);
        store()->setIntegerForKey(StarterPackOffer::kWinsKey, 0);
        store()->setIntegerForKey(StarterPackOffer::kLossesKey, 0);
        java->answer("plinkora/InAppPurchases", "GetStPackTiming", c.timing);
        EXPECT_EQ(offersOver(c.results), c.offers);
    }
}

// The shown count is compared before it is raised: at most seven offers per launch by default, and
// none once the pack is bought.
TEST_F(StarterPackCountTest, NoOfferBeyondTheLaunchLimitOrAfterBuying) {
    store()->setIntegerForKey(StarterPackOffer::kShownKey, 6);
    EXPECT_EQ(offersOver(std::vector<bool>(6, false)), (std::vector<int>{3}));
    EXPECT_EQ(store()->getIntegerForKey(StarterPackOffer::kShownKey), 7);
    store()->setIntegerForKey(StarterPackOffer::kShownKey, 0);
    store()->setBoolForKey(InAppPurchases::kDidBuyStarterKey, true);
    EXPECT_TRUE(offersOver(std::vector<bool>(9, false)).empty());
}

// In the scene: Replay after a loss that makes the offer due shows it; the next play waits for its
// close and starts once. A purchase that cannot start (offline) closes it, starts the next play, and
// the error that follows leads to the map with nothing stored for the play just started.
class StarterPackSceneTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        java = HostJavaBridge::install();
        UiTest::InstallCoinCounterFrames();
        engine::UserDefault::getInstance()->setIntegerForKey(StarterPackOffer::kLossesKey, 2);
        engine::UserDefault::getInstance()->setIntegerForKey(StarterPackOffer::kWinsKey, 7);
    }
    void TearDown() override {
        LevelSceneTest::TearDown();
        JavaBridge::resetInstance();
    }
    void advance(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) runner.step();
    }
    void endAndOpenResult(bool won) {
        open(1);
        ASSERT_TRUE(waitForInput());
        const int star1 = scene->GetLevel()->GetStar1Score();
        mode().AddScore(star1);
        scene->OnGameEnd(won, won ? EOnGameEndWon : EOnGameEndOutOfShots);
        declineOffer();
        advance(3.f);
        ASSERT_TRUE(scene->GetResultPopup()->m_isOpen);
    }
    HostJavaBridge* java = nullptr;
};

// The offer shows the pack's coins and discount as the store gives them; a value the store does not
// give (offline it gives 0) is left out rather than shown as an empty pack.
TEST_F(StarterPackSceneTest, TheOfferShowsOnlyTheValuesTheStoreGives) {
    struct Case {
        const char* name;
        int coins;
        int percent;
    };
    const Case cases[] = {{"the store's values", 1200, 40}, {"no store", 0, 0}, {"coins without a discount", 300, 0}};
    open(1);
    ASSERT_TRUE(waitForInput());
    for (const Case& c : cases) {
        java->answer("plinkora/InAppPurchases", "GetStPackCoinsAmount", c.coins);
        java->answer("plinkora/InAppPurchases", "GetStPackPercentage", c.percent);
        StarterPackOffer* offer = StarterPackOffer::Create(scene, [] {}, nullptr, [] {});
        ASSERT_NE(offer, nullptr) << c.name;
        for (const auto& [name, value] : {std::pair<const char*, int>{"coins_amount_font", c.coins},
                                          std::pair<const char*, int>{"discount_font", c.percent}}) {
            auto* digits = dynamic_cast<engine::ui::TextAtlas*>(offer->getChildByName(name));
            ASSERT_NE(digits, nullptr) << c.name << ": " << name;
            EXPECT_EQ(digits->isVisible(), value > 0) << c.name << ": " << name;
            if (value > 0) {
                EXPECT_EQ(digits->getStringValue(), std::to_string(value)) << c.name << ": " << name;
            }
        }
        offer->removeFromParent();
    }
}

// The coins bar comes in with the offer, showing the wallet, and leaves as the offer closes (the
// next play's start does not stop it half way).
TEST_F(StarterPackSceneTest, ReplayWaitsForTheOfferAndStartsOnce) {
    endAndOpenResult(false);
    Wallet::getInstance()->SetCoinsCount(321);
    scene->GetResultPopup()->ReplayLevelClicked(nullptr, engine::ui::TouchEventType::Ended);
    advance(0.5f);
    BasePopUp* offer = scene->GetStarterPackPopup();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->m_isOpen);
    EXPECT_FALSE(scene->IsBoardMoving()) << "no restart before the offer closes";
    // The buy button draws the eye.
    auto* buy = dynamic_cast<engine::ui::Button*>(offer->getChildByName("buy_btn"));
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->isIdlePulseEnabled());
    engine::Node* bar = scene->GetCoinsBar();
    ASSERT_NE(bar, nullptr);
    const float width = bar->getBoundingBox().size.width;
    EXPECT_NEAR(bar->getPositionX(), 0.8f * width, 0.5f);
    ASSERT_NE(scene->GetCoinsLabel(), nullptr);
    EXPECT_EQ(scene->GetCoinsLabel()->getString(), "321");
    offer->CloseWithPresetCallback();
    offer->CloseWithPresetCallback();
    runner.step();
    EXPECT_TRUE(scene->IsBoardMoving());
    advance(1.f);
    EXPECT_EQ(scene->GetStarterPackPopup(), nullptr);
    EXPECT_NEAR(bar->getPositionX(), -0.8f * width, 0.5f);
}

TEST_F(StarterPackSceneTest, APurchaseThatCannotStartLeadsToTheMapWithoutTheNewLevelsResult) {
    endAndOpenResult(true);
    const int score = FBUserDefault::getInstance()->getLevelScore(0);
    ASSERT_GT(score, 0);
    scene->GetResultPopup()->NextLevelClicked(nullptr, engine::ui::TouchEventType::Ended);
    advance(0.5f);
    auto* offer = static_cast<StarterPackOffer*>(scene->GetStarterPackPopup());
    ASSERT_NE(offer, nullptr);
    offer->BuyClicked(offer->getChildByName("buy_btn"), engine::ui::TouchEventType::Ended);
    runner.step();
    EXPECT_TRUE(scene->IsBoardMoving()) << "the next level starts";
    EXPECT_EQ(LevelsFactory::getInstance()->GetCurrentLevel(), 2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    BasePopUp* error = nullptr;
    for (engine::Node* child : running->getChildren()) {
        if (auto* popup = dynamic_cast<BasePopUp*>(child)) error = popup;
    }
    ASSERT_NE(error, nullptr);
    advance(1.f);
    error->CloseWithPresetCallback();
    advance(2.f);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), running) << "back on the map";
    scene = nullptr;
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(0), score);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(1), -1);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelStars(1), -1);
}

// The store's answer to a purchase started from the offer: a completed one closes it, so the next
// play starts; a cancelled one gives the offer back its buy and close buttons.
TEST_F(StarterPackSceneTest, TheStoresAnswerClosesTheOfferOrGivesItsButtonsBack) {
    for (ETransactionStatus status : {TransactionComplete, TransactionCancelled}) {
        SCOPED_TRACE(static_cast<int>(status));
        TearDown();
        SetUp();
        endAndOpenResult(false);
        // Online only now: the store takes the purchase (an interstitial would have held the result).
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        scene->GetResultPopup()->ReplayLevelClicked(nullptr, engine::ui::TouchEventType::Ended);
        advance(0.5f);
        auto* offer = static_cast<StarterPackOffer*>(scene->GetStarterPackPopup());
        ASSERT_NE(offer, nullptr);
        engine::ui::Widget* buy = offer->getChildByName("buy_btn");
        offer->BuyClicked(buy, engine::ui::TouchEventType::Ended);
        ASSERT_FALSE(buy->isTouchEnabled()) << "the purchase is under way";
        ASSERT_FALSE(offer->getCloseButton()->isTouchEnabled());
        scene->TransactionStatusChanged(StarterPackOffer::kProduct, status);
        advance(1.f);
        if (status == TransactionComplete) {
            EXPECT_EQ(scene->GetStarterPackPopup(), nullptr);
            EXPECT_TRUE(scene->IsBoardMoving() || waitForInput()) << "the replay started";
            continue;
        }
        EXPECT_EQ(scene->GetStarterPackPopup(), offer);
        EXPECT_TRUE(offer->m_isOpen);
        EXPECT_TRUE(buy->isTouchEnabled());
        EXPECT_TRUE(offer->getCloseButton()->isTouchEnabled());
        EXPECT_FALSE(scene->IsBoardMoving()) << "no replay before the offer closes";
    }
}

// A purchase the store reports failed shows the error; once the error is closed the offer goes as
// its close button would, so the replay it held starts.
TEST_F(StarterPackSceneTest, AFailedPurchaseClosesTheOfferAfterItsError) {
    endAndOpenResult(false);
    java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
    scene->GetResultPopup()->ReplayLevelClicked(nullptr, engine::ui::TouchEventType::Ended);
    advance(0.5f);
    auto* offer = static_cast<StarterPackOffer*>(scene->GetStarterPackPopup());
    ASSERT_NE(offer, nullptr);
    offer->BuyClicked(offer->getChildByName("buy_btn"), engine::ui::TouchEventType::Ended);
    ASSERT_FALSE(offer->getCloseButton()->isTouchEnabled());
    scene->TransactionStatusChanged(StarterPackOffer::kProduct, TransactionFailed);
    ErrorPopup* error = nullptr;
    for (engine::Node* parent : {static_cast<engine::Node*>(scene), scene->getParent()}) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* shown = dynamic_cast<ErrorPopup*>(child)) error = shown;
        }
    }
    ASSERT_NE(error, nullptr);
    advance(0.5f);
    EXPECT_TRUE(offer->m_isOpen) << "the offer waits under the error";
    EXPECT_FALSE(scene->IsBoardMoving());
    error->CloseWithPresetCallback();
    advance(1.f);
    EXPECT_EQ(scene->GetStarterPackPopup(), nullptr);
    EXPECT_TRUE(scene->IsBoardMoving() || waitForInput()) << "the replay started";
}

}  // namespace
