/*
 * Drives the coin shop popup over a running map, with store results fed in by the test instead of
 * a real purchase. A test opens the shop, taps a pack through the popup's own handler, reports a
 * result with billing() and advances the runner so that the popups can finish moving. It then
 * compares the shop, the wallet, the sounds, the error popup and the map's lock. Packs are indexed
 * from 0 while the store's product numbers start at 9, so pack 1 is product 10.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "MapStoreTest.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "scenes/frontend/CoinsPopup.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/HostJavaBridge.h"
#include "services/InAppPurchases.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"

using engine::ui::Helper;
using engine::ui::Widget;

namespace {

// The coin shop on the running map.
class CoinsPopupTest : public MapStoreTest {
protected:
    void TearDown() override {
        // The fixture's own reference goes first, before the base class takes down what the shop
        // was opened on.
        shop.reset();
        MapStoreTest::TearDown();
    }
    CoinsPopup* openShop() {
        // Made once and then reused: a second call reopens the same object, so state left by the
        // last visit would show. Only after shop.reset() is a new one built. The callback counts
        // the closing and reports it to the map, which the checks of the map's lock depend on.
        if (!shop) shop = CoinsPopup::Create(map, [this] {
            ++closes;
            map->PopupClosed();
        });
        shop->Open(LevelsMapLayer::Locking());
        // Lets the shop finish moving in; a tap before that buys nothing.
        runner.advance(1.f);
        return shop.get();
    }
    Widget* buyButton(int pack) const {
        return Helper::seekWidgetByName(shop->getPackItems().at(pack), "buy_btn");
    }
    void tapBuy(int pack, engine::ui::TouchEventType type = engine::ui::TouchEventType::Ended) {
        // Calls the handler directly, so no touch has to hit the button and the type can be chosen
        // freely.
        shop->BuyClicked(buyButton(pack), type);
    }
    bool spinning(int pack) const {
        return buyButton(pack)->getActionByTag(BasePopUp::kPurchaseSpinTag) != nullptr;
    }
    static std::string text(Widget* widget) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(widget)) return label->getString();
        if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(widget)) return atlas->getStringValue();
        // A missing widget also ends here, since the casts of null give null: the comparison fails
        // instead of crashing.
        return "?";
    }

    // Holds the popup after it has closed and left its parent, so a test can still ask for its
    // state.
    engine::RefPtr<CoinsPopup> shop;
    // Counts closings of shops made by openShop(); those created with an empty callback do not add
    // to it.
    int closes = 0;
};

TEST_F(CoinsPopupTest, ShowsEachPackWithItsCoinsPriceAndOnlyTheThirdAsBestValue) {
    openShop();
    const int coins[] = {9, 30, 95, 200, 630};
    ASSERT_EQ(shop->getPackItems().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        Widget* item = shop->getPackItems()[i];
        ASSERT_TRUE(item) << i;
        EXPECT_EQ(text(Helper::seekWidgetByName(item, "buyamount_font")), std::to_string(coins[i])) << i;
        EXPECT_EQ(text(Helper::seekWidgetByName(item, "price_front")), "0,99 EUR") << i;
        EXPECT_EQ(text(Helper::seekWidgetByName(item, "price_back")), "0,99 EUR") << i;
        EXPECT_EQ(Helper::seekWidgetByName(item, "bestvalue_ribbon")->isVisible(), i == 2) << i;
    }
    // Built offline, the prices read "Buy".
    shop->Close({});
    runner.advance(1.f);
    online(false);
    engine::RefPtr<CoinsPopup> offline = CoinsPopup::Create(map, {});
    EXPECT_EQ(text(Helper::seekWidgetByName(offline->getPackItems()[4], "price_front")), "Buy");
}

// Each status for a coin pack while the shop waits on it; then whether a new purchase can start.
struct StatusCase {
    const char* name;
    ETransactionStatus status;
    bool sound;
    bool staysOpen;
    bool errorShown;
    bool coinSound;
    int coinsGained;  // pack 10 holds 30 coins
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase; failures then print the case's name.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class CoinsPopupStatusTest : public CoinsPopupTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CoinsPopupStatusTest, EndsTheWaitAsTheStoreReports) {
    const StatusCase& c = GetParam();
    SharedMembers::getInstance()->SetIfSound(c.sound);
    openShop();
    tapBuy(1);
    ASSERT_TRUE(shop->isPurchasing());
    ASSERT_TRUE(spinning(1));
    EXPECT_EQ(buys(), 1u);
    // Taken after the tap, so that only what the store's result causes is counted.
    const size_t effectsBefore = engine::AudioEngine::getInstance()->effectsPlayed().size();
    const int coinsBefore = Wallet::getInstance()->GetCoinsCount();
    billing(10, c.status);
    runner.advance(1.f);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount() - coinsBefore, c.coinsGained);

    EXPECT_FALSE(shop->isPurchasing());
    // A shop that is still moving out does not count as open.
    EXPECT_EQ(shop->m_isOpen && !shop->isClosing(), c.staysOpen);
    EXPECT_EQ(openError() != nullptr, c.errorShown);
    const auto effects = engine::AudioEngine::getInstance()->effectsPlayed();
    EXPECT_EQ(effects.size() - effectsBefore, c.coinSound ? 1u : 0u);
    if (c.coinSound) {
        EXPECT_EQ(effects.back(), "sounds_ogg/coin.ogg");
    }
    if (c.staysOpen) {
        // Staying open must leave the shop usable: no pack spins, and a tap on another pack
        // reaches the store as the second purchase.
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(spinning(i)) << i;
        tapBuy(3);
        EXPECT_EQ(buys(), 2u);
    } else {
        // Closed from any outcome, the shop hears of the store no more.
        EXPECT_FALSE(shop->getParent());
        EXPECT_EQ(closes, 1);
    }
    // The map is locked exactly while a popup is open over it.
    EXPECT_EQ(map->isPopupOpen(), c.staysOpen || c.errorShown);
    // With a failed purchase the shop is gone but the error popup still holds the map; closing it
    // must give the map back its touches.
    if (ErrorPopup* error = openError()) {
        error->CloseWithPresetCallback();
        runner.advance(1.f);
        EXPECT_FALSE(map->isPopupOpen());
        EXPECT_TRUE(map->getScrollView()->isTouchEnabled());
    }
}

// Values follow the order of the StatusCase fields. "CompleteSilent" reads: sound off, shop
// closes, no error, no coin sound, 30 coins gained; it differs from "CompleteWithSound" in the
// setting and the sound alone.
const StatusCase kStatusCases[] = {
    {"Failed", TransactionFailed, true, false, true, false, 0},
    {"Cancelled", TransactionCancelled, true, true, false, false, 0},
    {"CompleteWithSound", TransactionComplete, true, false, false, true, 30},
    {"CompleteSilent", TransactionComplete, false, false, false, false, 30},
    // A restored result is granted like a completed one; the shop must not keep spinning.
    {"Restored", TransactionCompleteAgain, true, false, false, true, 30},
};

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Statuses, CoinsPopupStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(CoinsPopupTest, OnePurchaseAtATimeAndNoneWhileMovingOrForOtherProducts) {
    // Not openShop(), which would advance past the opening move that the first tap has to fall
    // into.
    shop = CoinsPopup::Create(map, {});
    shop->Open();
    // Still moving in: the tap only drops the focused look.
    buyButton(0)->setFocused(true);
    tapBuy(0);
    EXPECT_FALSE(buyButton(0)->isFocused());
    EXPECT_TRUE(java->callsOf(kStore, "Buy").empty());
    runner.advance(1.f);

    // The start of a touch buys nothing; the purchase waits for its end.
    tapBuy(0, engine::ui::TouchEventType::Began);
    EXPECT_TRUE(java->callsOf(kStore, "Buy").empty());
    tapBuy(0);
    // Ignored, because pack 0 is still waiting for its result: the store sees one call, for
    // product 9, and pack 4 never spins.
    tapBuy(4);
    ASSERT_EQ(buys(), 1u);
    EXPECT_EQ(java->callsOf(kStore, "Buy")[0].args, std::vector<JavaArg>{9});
    EXPECT_FALSE(spinning(4));

    // The starter pack's result clears the wait but changes nothing on the shop.
    billing(17, TransactionComplete);
    EXPECT_FALSE(shop->isPurchasing());
    EXPECT_TRUE(shop->m_isOpen);
    EXPECT_TRUE(spinning(0));
}

TEST_F(CoinsPopupTest, OfflineTheShopClosesBeforeTheErrorAndTheMapStaysLockedUntilItCloses) {
    openShop();
    online(false);
    tapBuy(2);
    EXPECT_TRUE(java->callsOf(kStore, "Buy").empty());
    runner.advance(1.f);
    // The shop's closing has already been reported to the map here, yet the map stays locked
    // because the error popup is now over it.
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(openError());
    EXPECT_TRUE(map->isPopupOpen());
    openError()->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_FALSE(map->isPopupOpen());

    // Opened again, it starts idle.
    online(true);
    // This is the same popup object as before, so the checks prove that its waiting state was
    // cleared and not merely built afresh.
    openShop();
    EXPECT_FALSE(shop->isPurchasing());
    EXPECT_FALSE(spinning(2));
}

TEST_F(CoinsPopupTest, EveryWayOfClosingOrDestroyingLeavesTheStoresObservers) {
    openShop();
    // The close button.
    shop->CancelLevelClicked(shop->getCloseButton(), engine::ui::TouchEventType::Ended);
    runner.advance(1.f);
    // A result arriving after the close must not close the shop a second time, so the count stays
    // at 1.
    billing(9, TransactionCancelled);
    EXPECT_EQ(closes, 1);
    // The Back key.
    openShop();
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(1.f);
    EXPECT_EQ(closes, 2);
    // Destroyed while open: a later result reaches no freed shop (ASan).
    openShop();
    tapBuy(0);
    // Both the parent's and the fixture's references have to go before the popup is destroyed with
    // its purchase still pending.
    shop->removeFromParent();
    shop.reset();
    billing(9, TransactionComplete);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount() >= 9, true);
}

}  // namespace
