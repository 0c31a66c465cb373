/*
 * Drives the boost purchase popup on a plain parent node, without a level scene, through opening,
 * buying, refusal and failure. Tests start from a reset wallet and a closed bomb popup, and the
 * popup reports through two callbacks that the fixture turns into a count of closes and a list of
 * products. Where the answer must come late, a test stores the wallet's callback, looks at the
 * popup in between and then calls it by hand. A popup has to be opened and given time to slide in
 * before a tap on it buys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/ui/Text.h"
#include "scenes/frontend/CoinsPopup.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"
#include "ui/UiTest.h"

using engine::Vec2;

namespace {

class PurchaseBoostPopupTest : public UiTest {
protected:
    void SetUp() override {
        // The order matters: creating the popup already puts the coins counter on the parent, so
        // the counter's frames are installed before it.
        UiTest::SetUp();
        Wallet::resetInstance();
        InstallCoinCounterFrames();
        popup = make(ProductBomb);
    }
    void TearDown() override {
        // Without this the reference would last until the fixture's destructor, after the base
        // class has torn down.
        popup = nullptr;
        Wallet::resetInstance();
        UiTest::TearDown();
    }

    // Popups made in one test report into the same closes and bought, since both callbacks capture
    // the fixture.
    PurchaseBoostPopup* make(EPurchaseProduct product) {
        return PurchaseBoostPopup::Create(
            parent, Horizontal, product, [this] { ++closes; }, [this](int p) { bought.push_back(p); }, "level",
            nullptr);
    }
    void openAndSettle() {
        popup->Open();
        runner.advance(1.f);
    }
    void tapBuy() { runner.tap(centreOf(popup->getChildByName("buy_btn"))); }
    std::string price() const {
        return static_cast<engine::ui::Text*>(popup->getChildByName("boost_price_font"))->getString();
    }

    // This reference keeps the popup alive even after it leaves its parent.
    engine::RefPtr<PurchaseBoostPopup> popup;
    int closes = 0;
    std::vector<int> bought;
};

TEST_F(PurchaseBoostPopupTest, ShowsThePanelAndPriceOfItsProductAndTheCounter) {
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getParent(), parent);
    EXPECT_TRUE(popup->getChildByName("boost1_panel")->isVisible());
    EXPECT_FALSE(popup->getChildByName("boost2_panel")->isVisible());
    EXPECT_EQ(price(), "10");
    engine::Node* counter = parent->getChildByTag(PurchaseBoostPopup::kCounterTag);
    ASSERT_NE(counter, nullptr);
    EXPECT_LT(counter->getPositionX(), 0.f) << "waits off screen to the left";
    ASSERT_NE(popup->getCoinsLabel(), nullptr);

    // The product is swapped while the popup is closed, so opening has to refresh the panel and
    // the price chosen at creation.
    popup->m_product = ProductMulticolour;
    openAndSettle();
    EXPECT_TRUE(popup->getChildByName("boost3_panel")->isVisible());
    EXPECT_FALSE(popup->getChildByName("boost1_panel")->isVisible());
    EXPECT_EQ(price(), "12");
    // No coins were set here: 30 is what a reset wallet holds.
    EXPECT_EQ(popup->getCoinsLabel()->getString(), "30");
    EXPECT_GT(counter->getPositionX(), 0.f);
}

TEST_F(PurchaseBoostPopupTest, ABoughtBoostUpdatesTheCounterAndClosesThePopup) {
    openAndSettle();
    tapBuy();
    EXPECT_EQ(bought, (std::vector<int>{ProductBomb}));
    // The bomb costs 10, so 30 - 10 leaves 20.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 20);
    EXPECT_EQ(popup->getCoinsLabel()->getString(), "20");
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed().back(), "sounds_ogg/coin_use.ogg");
    runner.advance(0.5f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(popup->m_isOpen);
    EXPECT_LT(parent->getChildByTag(PurchaseBoostPopup::kCounterTag)->getPositionX(), 0.f);
    // The button must be usable again after the purchase, or a reopened popup could not sell.
    EXPECT_TRUE(popup->getChildByName("buy_btn")->isTouchEnabled());
}

TEST_F(PurchaseBoostPopupTest, NotEnoughCoinsOpensTheCoinShopOverThePopup) {
    // One coin below the bomb's price of 10, the largest balance that must be refused.
    Wallet::getInstance()->SetCoinsCount(9);
    openAndSettle();
    tapBuy();
    EXPECT_TRUE(bought.empty());
    ASSERT_NE(dynamic_cast<CoinsPopup*>(popup->getCoinsPopup()), nullptr);
    EXPECT_TRUE(popup->getCoinsPopup()->m_isOpen);
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(popup->getChildByName("buy_btn")->isTouchEnabled());
    EXPECT_EQ(popup->getChildByName("buy_btn")->getActionByTag(BasePopUp::kPurchaseSpinTag), nullptr);
}

TEST_F(PurchaseBoostPopupTest, AFailedPurchaseShowsTheErrorAndTheAnswerWaitsWithTheButtonSpinning) {
    Wallet::PurchaseCallback pending;
    Wallet::getInstance()->SetPurchaseAnswerForTesting(
        [&](int, const Wallet::PurchaseCallback& callback) { pending = callback; });
    openAndSettle();
    tapBuy();
    ASSERT_TRUE(pending);
    engine::ui::Widget* buy = popup->getChildByName("buy_btn");
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_NE(buy->getActionByTag(BasePopUp::kPurchaseSpinTag), nullptr);
    // Close is locked too, so the popup cannot be dismissed between the request and its answer.
    EXPECT_FALSE(popup->getCloseButton()->isTouchEnabled());

    // The checks below run without a step in between: the error and the unlocked button must be
    // there as soon as the callback returns.
    pending(CoinsPurchaseNoConnection);
    ErrorPopup* error = popup->getErrorPopup();
    ASSERT_NE(error, nullptr);
    auto* title = static_cast<engine::ui::Text*>(error->getChildByName("error_title"));
    EXPECT_EQ(title->getString(), "No internet connection.");
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_TRUE(buy->isTouchEnabled());
    EXPECT_TRUE(bought.empty());
}

TEST_F(PurchaseBoostPopupTest, AnAnswerAfterThePopupIsGoneIsDropped) {
    Wallet::PurchaseCallback pending;
    Wallet::getInstance()->SetPurchaseAnswerForTesting(
        [&](int, const Wallet::PurchaseCallback& callback) { pending = callback; });
    openAndSettle();
    tapBuy();
    ASSERT_TRUE(pending);
    // Two references go here, the parent's and the fixture's; the stored callback outlives both
    // and must not reach the popup or report a purchase.
    popup->removeFromParent();
    popup = nullptr;
    runner.step();
    pending(CoinsPurchaseBought);
    EXPECT_TRUE(bought.empty());
}

TEST_F(PurchaseBoostPopupTest, TapsWhileSlidingOrClosedOnlyUnfocusTheButton) {
    Wallet::PurchaseCallback pending;
    Wallet::getInstance()->SetPurchaseAnswerForTesting(
        [&](int, const Wallet::PurchaseCallback& callback) { pending = callback; });
    // The handler is called directly, so it has to refuse by itself while the popup is closed.
    popup->PurchaseButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
    popup->Open();
    runner.step(3);
    // Focus is set by hand so that the ignored click has something visible to undo.
    popup->getChildByName("buy_btn")->setFocused(true);
    popup->PurchaseButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
    EXPECT_FALSE(popup->getChildByName("buy_btn")->isFocused());
    // A request from either click would have filled this callback, so one check covers both.
    EXPECT_FALSE(pending);
}

TEST_F(PurchaseBoostPopupTest, ASecondPopupOnTheParentSharesTheCounter) {
    engine::RefPtr<PurchaseBoostPopup> second = make(ProductFireball);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getCoinsLabel(), popup->getCoinsLabel());
    Wallet::getInstance()->SetCoinsCount(44);
    EXPECT_EQ(second->getCoinsLabel()->getString(), "44");
}

TEST_F(PurchaseBoostPopupTest, TheCoinDoesNotCoverTheCountOnALongOrAShortBar) {
    struct Case {
        const char* what;
        float width, height;
    };
    // Each case registers its bar under the same frame name, the short one using only 90 of the
    // texture's 200 units of width.
    for (const Case c : {Case{"a long bar", 200.f, 60.f}, Case{"a short bar", 90.f, 60.f}}) {
        engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create("bar.png", 200, 60);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(0, 0, c.width, c.height)),
            "mapui_wood_bg.png");
        engine::Label* count = nullptr;
        engine::Sprite* bar = PurchaseBoostPopup::CreateCoinsCounter(parent, 9000, 9001, &count);
        ASSERT_TRUE(bar && count) << c.what;
        engine::Node* coin = nullptr;
        for (engine::Node* child : bar->getChildren()) {
            // Whatever child is not the count label is taken as the coin.
            if (child != count) coin = child;
        }
        ASSERT_NE(coin, nullptr) << c.what;
        const engine::Rect digits = count->getBoundingBox();
        // Half a unit of overlap is tolerated: with a coin ending at 50, digits may start at 49.5.
        EXPECT_GE(digits.getMinX(), coin->getBoundingBox().getMaxX() - 0.5f) << c.what << ": the count starts right of the coin";
        EXPECT_LE(digits.getMaxX(), c.width) << c.what << ": the count stays on its bar";
        // Removed so that the next case does not meet this bar under the same parent and tags.
        bar->removeFromParent();
    }
}

}  // namespace
