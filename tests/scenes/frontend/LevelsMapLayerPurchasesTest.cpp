/*
 * Runs the map's coin shop and starter pack offer against scripted Java answers and store results.
 * A test opens the offer, presses its buy button through the handler, then feeds in a billing
 * result and looks at three things: whether the offer closed, whether an error opened and whether
 * the map can be used again. The map stays locked as long as a popup is up, so an error that
 * follows the offer takes over the lock until it is closed itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenes/frontend/LevelsMapLayerProbe.h"
#include "MapStoreTest.h"
#include "engine/DelayTime.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "scenes/frontend/CoinsPopup.h"
#include "services/Wallet.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::ui::Widget;

namespace {

class MapPurchasesTest : public MapStoreTest {
protected:
    // The figures are set before a test opens the offer, which shows them as its discount and coin
    // amount.
    void SetUp() override {
        MapStoreTest::SetUp();
        java->answer(kStore, "GetStPackPercentage", JavaResult(45));
        java->answer(kStore, "GetStPackCoinsAmount", JavaResult(150));
    }
    BasePopUp* openOffer() {
        map->StarterPackClicked(nullptr);
        runner.advance(1.f);
        return map->getStarterPackPopup();
    }
    // Needs an open offer, as the popup is used without a check.
    Widget* offerButton() const { return map->getStarterPackPopup()->getChildByName("buy_btn"); }
    // Calls the handler directly and skips the hit test, so a test can choose the touch phase; the
    // default is the release that buys.
    void tapOfferBuy(engine::ui::TouchEventType type = engine::ui::TouchEventType::Ended) {
        map->BuyClicked(offerButton(), type);
    }
    // Both halves matter: a closed popup is not enough if the scroll view was left without touch.
    bool mapUsable() const { return !map->isPopupOpen() && map->getScrollView()->isTouchEnabled(); }
    // False already while the offer is closing, even though the popup object is still there.
    bool offerOpen() const {
        BasePopUp* offer = map->getStarterPackPopup();
        return offer && offer->m_isOpen && !offer->isClosing();
    }
};

// The badge shows, goes once the flag is set and stays gone after the flag is set back, so hiding
// it works one way. The reopened shop must be the same object, or the last check would prove
// nothing about the first shop.
TEST_F(MapPurchasesTest, TheCoinShopIsMadeOnceAndLosesItsBonusBadgesForGoodOnceCoinsWereBought) {
    map->openCoinsPopup();
    runner.advance(1.f);
    CoinsPopup* shop = map->getCoinShop();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->m_isOpen);
    EXPECT_TRUE(map->isPopupOpen());
    EXPECT_TRUE(shop->getChildByName("btn_bg")->isVisible());
    shop->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_TRUE(mapUsable());

    engine::UserDefault::getInstance()->setBoolForKey("did_buy", true);
    map->openCoinsPopup();
    runner.advance(1.f);
    EXPECT_EQ(map->getCoinShop(), shop);
    EXPECT_FALSE(shop->getChildByName("btn_bg")->isVisible());
    EXPECT_FALSE(shop->getChildByName("bonus_ico")->isVisible());
    shop->CloseWithPresetCallback();
    runner.advance(1.f);
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", false);
    map->openCoinsPopup();
    EXPECT_FALSE(shop->getChildByName("bonus_ico")->isVisible());
}

TEST_F(MapPurchasesTest, TheOfferShowsTheJavaSidesFiguresAndItsBuyButtonNeedsNoTagFromTheLayout) {
    ASSERT_TRUE(openOffer());
    EXPECT_EQ(static_cast<engine::ui::TextAtlas*>(map->getStarterPackPopup()->getChildByName("discount_font"))
                  ->getStringValue(),
              "45");
    EXPECT_EQ(static_cast<engine::ui::TextAtlas*>(map->getStarterPackPopup()->getChildByName("coins_amount_font"))
                  ->getStringValue(),
              "150");
    // A layout that gives the button no tag still sells the pack.
    offerButton()->setTag(-1);
    tapOfferBuy(engine::ui::TouchEventType::Began);
    EXPECT_EQ(buys(), 0u);
    tapOfferBuy();
    ASSERT_EQ(buys(), 1u);
    EXPECT_EQ(java->callsOf(kStore, "Buy")[0].args, std::vector<JavaArg>{17});
    // The button carries the spin action while the purchase waits for its result.
    EXPECT_TRUE(offerButton()->getActionByTag(BasePopUp::kPurchaseSpinTag));
}

// Without the store's values (offline, 0) the offer leaves them out rather than show an empty pack.
TEST_F(MapPurchasesTest, TheOfferLeavesOutValuesTheStoreDoesNotGive) {
    // These replace the fixture's 45 and 150, and must do so before the offer opens and reads
    // them.
    java->answer(kStore, "GetStPackPercentage", JavaResult(0));
    java->answer(kStore, "GetStPackCoinsAmount", JavaResult(0));
    ASSERT_TRUE(openOffer());
    for (const char* name : {"discount_font", "coins_amount_font"}) {
        EXPECT_FALSE(map->getStarterPackPopup()->getChildByName(name)->isVisible()) << name;
    }
}

TEST_F(MapPurchasesTest, WhileTheMapRunsAnActionTheOfferStartsNothing) {
    openOffer();
    // No time passes after this line, so the five-second action is still running when the button
    // is pressed.
    map->runAction(engine::DelayTime::create(5.f));
    // Focus is set by hand so that its loss can be seen: the press is refused, yet the button must
    // not stay lit.
    offerButton()->setFocused(true);
    tapOfferBuy();
    EXPECT_EQ(buys(), 0u);
    EXPECT_FALSE(offerButton()->isFocused());
}

// Each store result for the starter pack while the offer waits on it.
struct OfferCase {
    const char* name;
    ETransactionStatus status;
    bool errorShown;
    bool buttonGone;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class MapOfferStatusTest : public MapPurchasesTest, public ::testing::WithParamInterface<OfferCase> {};

// Each status goes in while a purchase is pending. Failed, for example, closes the offer, opens
// the error and keeps the starter pack button; Complete closes the offer with no error and takes
// the button away.
TEST_P(MapOfferStatusTest, TheOfferClosesAndTheMapComesBackUsable) {
    const OfferCase& c = GetParam();
    openOffer();
    tapOfferBuy();
    billing(LevelsMapLayer::kStarterPackProduct, c.status);
    runner.advance(1.f);
    EXPECT_FALSE(map->getStarterPackPopup());
    EXPECT_EQ(openError() != nullptr, c.errorShown);
    EXPECT_EQ(!LevelsMapLayerProbe(*map).getStarterPackButton()->isVisible(), c.buttonGone);
    EXPECT_EQ(!LevelsMapLayerProbe(*map).getStarterPackButton()->isEnabled(), c.buttonGone);
    // Of the four cases only Failed comes this way; the others must find the map usable straight
    // after the offer closes.
    if (ErrorPopup* error = openError()) {
        // The map stays locked under the error, and the error hands it back.
        EXPECT_TRUE(map->isPopupOpen());
        error->CloseWithPresetCallback();
        runner.advance(1.f);
    }
    EXPECT_TRUE(mapUsable());
}

const OfferCase kOfferCases[] = {
    {"Failed", TransactionFailed, true, false},
    {"Cancelled", TransactionCancelled, false, false},
    {"Complete", TransactionComplete, false, true},
    {"Restored", TransactionCompleteAgain, false, true},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Statuses, MapOfferStatusTest, ::testing::ValuesIn(kOfferCases),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(MapPurchasesTest, OfflineTheOfferClosesAndTheErrorKeepsTheMapLockedUntilItCloses) {
    openOffer();
    // The connection drops after the offer opened, so it is the press that has to notice; no
    // purchase reaches the store.
    online(false);
    tapOfferBuy();
    EXPECT_EQ(buys(), 0u);
    runner.advance(1.f);
    EXPECT_FALSE(map->getStarterPackPopup());
    ASSERT_TRUE(openError());
    EXPECT_TRUE(map->isPopupOpen());
    openError()->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_TRUE(mapUsable());
}

// Two results must pass the map by: the right product with no offer open, which leaves the button
// visible, and product 9 failing under an open offer, which neither closes it nor opens an error.
TEST_F(MapPurchasesTest, AResultWithTheOfferClosedOrForAnotherProductChangesNothingOnTheMap) {
    billing(LevelsMapLayer::kStarterPackProduct, TransactionComplete);
    EXPECT_TRUE(LevelsMapLayerProbe(*map).getStarterPackButton()->isVisible());
    openOffer();
    billing(9, TransactionFailed);
    EXPECT_TRUE(offerOpen());
    EXPECT_FALSE(openError());
}

TEST_F(MapPurchasesTest, ABoostBoughtThroughTheMapCountsAsACompletedPurchaseOfThatProduct) {
    struct Case {
        const char* name;
        int product;
        bool offerCloses;
    };
    // The order matters: the coin pack leaves the offer open for the next pass, while the starter
    // pack closes it.
    const Case cases[] = {
        {"a coin pack: the offer waits on", 9, false},
        {"the starter pack: the offer closes and its button goes", LevelsMapLayer::kStarterPackProduct, true},
    };
    openOffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->BuyBoost(c.product);
        runner.advance(1.f);
        EXPECT_EQ(offerOpen(), !c.offerCloses);
        EXPECT_EQ(LevelsMapLayerProbe(*map).getStarterPackButton()->isVisible(), !c.offerCloses);
        EXPECT_FALSE(openError());
    }
    // Nothing is bought from the store for it.
    EXPECT_EQ(buys(), 0u);
    EXPECT_TRUE(mapUsable());
}

TEST_F(MapPurchasesTest, AMapDestroyedHearsNoMoreFromTheStore) {
    openOffer();
    tapOfferBuy();
    // The fixture's own hold on the scene goes first, then the director moves to an empty one, and
    // the steps let the old map be released before the result arrives.
    mapScene.reset();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runner.step(3);
    map = nullptr;
    billing(LevelsMapLayer::kStarterPackProduct, TransactionComplete);
    // The purchase still pays out with no map to hear of it: the wallet holds at least the pack's
    // 150 coins, on top of whatever it had before.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount() >= 150, true);
}

}  // namespace
