/*
 * Drives BasePopUp through its whole life in a simulated 720 x 1280 window: creation from a
 * layout, opening, closing, Back handling, and the error and coin shop popups it puts over itself.
 * make() builds a popup whose preset callback counts in closes, and runner.advance() lets the
 * animations run to the moment being checked. A popup and its dim layer are siblings under the
 * parent. While an error or the shop is in front, the popup waits at its secondary place and
 * slides back afterwards.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "UiTest.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/UserDefault.h"
#include "scenes/frontend/CoinsPopup.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"

using engine::Vec2;

namespace {

// The window and visible area are 720 x 1280; the popup layer's box is the window.
const Vec2 kCentre(360, 640);

// A parent layer that counts calls of its opened selector.
class Opener : public engine::Layer {
public:
    static Opener* create() { return engine::createObject<Opener>(); }
    void opened() { ++calls; }
    int calls = 0;
};

class BasePopUpTest : public UiTest {
protected:
    // Builds a popup on the test's parent. Without attach the popup is added here; with attach it
    // has no parent until Open, so the caller should hold it in a RefPtr. Horizontal popups take
    // no destroy flag, so it is ignored for them. A popup that could not be created comes back as
    // null.
    BasePopUp* make(PopupDirection direction, BasePopUp** slot = nullptr, bool attach = false, bool destroy = false,
                    const char* closeName = "x_btn") {
        BasePopUp::Callback cb = [this] { ++closes; };
        BasePopUp* popup = nullptr;
        switch (direction) {
            case Horizontal: popup = BasePopUp::CreateHorizontal(parent, "dialog.json", closeName, cb, slot, attach, false); break;
            case Vertical: popup = BasePopUp::CreateVertical(parent, "dialog.json", closeName, cb, slot, attach, destroy, false); break;
            case Central: popup = BasePopUp::CreateCentral(parent, "dialog.json", closeName, cb, slot, attach, destroy, false); break;
        }
        if (popup && !attach) parent->addChild(popup, BasePopUp::kPopupZOrder);
        return popup;
    }
    int closes = 0;
};

TEST_F(BasePopUpTest, EachDirectionComesInAndGoesBackToItsClosedPlace) {
    struct Case {
        PopupDirection direction;
        Vec2 closed, secondary;
    };
    // The closed place is one and a half windows from the centre: 360 - 1080 = -720 across, 640 +
    // 1920 = 2560 upright. The secondary place is one window away on the opposite side: 360 + 720
    // = 1080, and 640 - 1280 = -640. A central popup keeps one place and changes its scale
    // instead.
    const Case cases[] = {
        {Horizontal, Vec2(-720, 640), Vec2(1080, 640)},
        {Vertical, Vec2(360, 2560), Vec2(360, -640)},
        {Central, kCentre, kCentre},
    };
    for (const Case& c : cases) {
        closes = 0;
        engine::RefPtr<BasePopUp> popup = make(c.direction);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->m_closedPos, c.closed);
        EXPECT_EQ(popup->m_secondaryPos, c.secondary);
        EXPECT_EQ(popup->m_openPos, kCentre);
        EXPECT_EQ(popup->getPosition(), c.closed);
        // A central popup is already at its open place while closed, so it has to be hidden.
        EXPECT_EQ(popup->isVisible(), c.direction != Central);
        EXPECT_EQ(popup->getDimLayer()->getOpacity(), 0);

        popup->Open();
        EXPECT_TRUE(popup->m_isOpen);
        runner.advance(0.9f);
        EXPECT_EQ(popup->getPosition(), kCentre) << c.direction;
        EXPECT_TRUE(popup->isVisible());
        EXPECT_FLOAT_EQ(popup->getScaleX(), 1.f);
        EXPECT_EQ(popup->getDimLayer()->getOpacity(), 100);

        popup->CloseWithPresetCallback();
        runner.advance(0.4f);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(popup->m_isOpen);
        EXPECT_EQ(popup->getDimLayer()->getOpacity(), 0);
        // Without the destroy flag a closed popup stays attached and can be opened again.
        EXPECT_EQ(popup->getParent(), parent) << "kept for the next opening";
        if (c.direction == Central) {
            EXPECT_FLOAT_EQ(popup->getScaleX(), 0.f);
        } else {
            EXPECT_EQ(popup->getPosition(), c.closed);
        }
        // Empties the parent for the next direction; the RefPtr keeps the popup alive until the
        // end of the round.
        popup->removeFromParent();
    }
}

TEST_F(BasePopUpTest, OvershootOnlyWhenOpeningAtTheVisibleCentre) {
    BasePopUp* popup = make(Horizontal);
    popup->Open();
    runner.advance(0.5f);
    // Halfway through, x is past the target of 360.
    EXPECT_GT(popup->getPositionX(), 360.f) << "the back-out curve overshoots";
    runner.advance(0.4f);

    popup->CloseWithPresetCallback();
    runner.advance(0.4f);
    // Any other open place gets a plain move, which has landed exactly after 0.3 s, sooner than
    // the overshooting one.
    popup->m_openPos = Vec2(360, 200);
    popup->Open();
    runner.advance(0.3f);
    EXPECT_EQ(popup->getPosition(), Vec2(360, 200));
}

TEST_F(BasePopUpTest, OpenOnAnOpenPopupChangesNothing) {
    auto* opener = Opener::create();
    scene->addChild(opener);
    // Attach is set, so Open itself adds the popup to the opener, the layer that also receives the
    // selector.
    BasePopUp* popup = BasePopUp::CreateHorizontal(opener, "dialog.json", "x_btn", nullptr, nullptr, true, false);
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&Opener::opened));
    EXPECT_EQ(popup->getParent(), opener);
    runner.step();
    EXPECT_EQ(opener->calls, 1);
    // The popup is open already: the selector must not fire again and the popup must not move.
    popup->Open(static_cast<BasePopUp::OpenedSelector>(&Opener::opened));
    runner.advance(1.f);
    EXPECT_EQ(opener->calls, 1);
    EXPECT_EQ(popup->getPosition(), kCentre);
}

TEST_F(BasePopUpTest, AttachOnOpenDetachesWhenClosedAndOpensAgain) {
    // Each close detaches the popup, so this reference is what keeps it alive between the two
    // rounds.
    engine::RefPtr<BasePopUp> popup = make(Horizontal, nullptr, true);
    EXPECT_EQ(popup->getParent(), nullptr);
    for (int round = 0; round < 2; ++round) {
        popup->Open();
        EXPECT_EQ(popup->getParent(), parent);
        runner.advance(1.f);
        popup->CloseWithPresetCallback();
        runner.advance(0.4f);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
    EXPECT_EQ(closes, 2);
}

TEST_F(BasePopUpTest, OwnerSlotAndDestroyOnCloseTearThePopupDown) {
    BasePopUp* slot = nullptr;
    // The popup is given the address of the owner's pointer and sets it to null when it is torn
    // down. That address must stay valid for as long as the popup lives.
    slot = make(Vertical, &slot);
    engine::LayerColor* dim = slot->getDimLayer();
    EXPECT_EQ(dim->getParent(), parent);
    slot->OpenNoAnimate();
    EXPECT_EQ(slot->getPosition(), kCentre);
    slot->CloseWithPresetCallback();
    // The popup is gone after this, so only the slot may be looked at.
    runner.advance(0.4f);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u) << "popup and dim layer are gone";

    // No slot this time: the destroy flag alone must remove both the popup and its dim layer.
    make(Central, nullptr, false, true);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // The popup is the last of the two children, after its dim layer.
    auto* popup = static_cast<BasePopUp*>(parent->getChildren().back());
    popup->Open();
    runner.advance(0.4f);
    popup->CloseWithPresetCallback();
    runner.advance(0.4f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(closes, 2);
}

TEST_F(BasePopUpTest, BackClosesAnOpenPopupOnceAndIgnoresAClosedOne) {
    // An empty close name gives a popup without a close button, which leaves Back as the player's
    // way out.
    BasePopUp* popup = make(Horizontal, nullptr, false, false, "");
    EXPECT_EQ(popup->getCloseButton(), nullptr);
    runner.keyRelease(engine::KeyCode::Back);
    runner.step();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(popup->m_isOpen);

    popup->Open();
    EXPECT_FALSE(parent->isKeyboardEnabled()) << "Back reaches only the popup";
    runner.advance(1.f);
    runner.keyRelease(engine::KeyCode::Back);
    runner.step();
    EXPECT_EQ(closes, 1);
    // The parent gets its keyboard back as soon as closing starts, not when the slide ends.
    EXPECT_TRUE(parent->isKeyboardEnabled());
    // Back again while it is still leaving: the creator's callback does not run twice.
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(0.4f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(popup->m_isOpen);
    EXPECT_EQ(popup->getPosition(), popup->m_closedPos);
}

TEST_F(BasePopUpTest, AHeldCloseIgnoresBackAndTheCloseButtonButNotCode) {
    BasePopUp* popup = make(Horizontal);
    popup->Open();
    runner.advance(1.f);
    // Holding blocks the player's two ways out, Back and the close button. The parent's keyboard
    // stays off meanwhile, so Back does not fall through to the layer below.
    popup->SetCloseHeld(true);
    runner.keyRelease(engine::KeyCode::Back);
    runner.step();
    runner.tap(centreOf(popup->getCloseButton()));
    runner.advance(0.4f);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_FALSE(popup->isClosing());
    EXPECT_FALSE(parent->isKeyboardEnabled()) << "Back reaches nothing below";
    popup->SetCloseHeld(false);
    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(0.4f);
    EXPECT_EQ(closes, 1);

    popup->Open();
    runner.advance(1.f);
    popup->SetCloseHeld(true);
    // A close asked for by code goes through even while held.
    popup->CloseWithPresetCallback();
    runner.advance(0.4f);
    EXPECT_EQ(closes, 2);
}

TEST_F(BasePopUpTest, BackWithAnErrorOverThePopupClosesOnlyTheError) {
    BasePopUp* popup = make(Horizontal);
    popup->Open();
    runner.advance(1.f);
    popup->ShowError("Oops", "Something failed", false);
    ErrorPopup* error = popup->getErrorPopup();
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->getDimLayer()->isVisible());
    runner.advance(1.f);
    // The popup has made room at its secondary place and the error has taken the centre.
    EXPECT_EQ(popup->getPosition(), popup->m_secondaryPos);
    EXPECT_EQ(error->getPosition(), kCentre);

    runner.keyRelease(engine::KeyCode::Back);
    // Long enough for the error to leave and the popup to slide back.
    runner.advance(1.2f);
    EXPECT_FALSE(error->m_isOpen);
    EXPECT_EQ(error->getParent(), nullptr);
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(popup->getPosition(), kCentre) << "slid back when the error closed";

    runner.keyRelease(engine::KeyCode::Back);
    runner.advance(0.4f);
    EXPECT_EQ(closes, 1);
}

// The popup is destroyed on close while the test still holds its error. Closing that error
// afterwards must not reach back into the freed popup, neither to slide it in nor to run its
// callback a second time.
TEST_F(BasePopUpTest, AnErrorClosedAfterItsPopupIsGoneTouchesNothing) {
    make(Vertical, nullptr, false, true);
    auto* popup = static_cast<BasePopUp*>(parent->getChildren().back());
    popup->Open();
    runner.advance(1.f);
    popup->ShowError("A", "b", false);
    engine::RefPtr<ErrorPopup> error = popup->getErrorPopup();
    runner.advance(1.f);
    popup->CloseWithPresetCallback();
    runner.advance(0.5f);
    EXPECT_EQ(closes, 1);
    error->CloseWithPresetCallback();
    runner.advance(0.5f);
    EXPECT_FALSE(error->m_isOpen);
}

TEST_F(BasePopUpTest, ShowErrorReusesItsPopupAndTheFirstFlagDecides) {
    BasePopUp* popup = make(Horizontal);
    popup->Open();
    runner.advance(1.f);
    // The last argument decides whether closing the error also closes the popup below it.
    popup->ShowError("A", "first", true);
    ErrorPopup* error = popup->getErrorPopup();
    auto* info = dynamic_cast<engine::ui::Text*>(error->getChildByName("error_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), "first");
    runner.advance(1.f);
    runner.tap(centreOf(error->getChildByName("ok_btn")));
    runner.advance(0.5f);
    EXPECT_EQ(closes, 1) << "closing the error closed the popup too";

    popup->Open();
    runner.advance(1.f);
    // The same error popup returns with its first text, so the arguments of later calls have no
    // effect on it.
    popup->ShowError("B", "second", false);
    EXPECT_EQ(popup->getErrorPopup(), error);
    EXPECT_EQ(info->getString(), "first");
}

TEST_F(BasePopUpTest, TheCloseButtonClosesUnlessCancelIsDisabled) {
    BasePopUp* popup = make(Horizontal);
    auto* close = dynamic_cast<engine::ui::Button*>(popup->getCloseButton());
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isCloseButton());
    EXPECT_FALSE(close->isPressedActionEnabled());
    EXPECT_FALSE(close->isIdlePulseEnabled());
    popup->Open();
    runner.advance(1.f);
    // While cancel is disabled, a tap neither closes nor clicks: the sound list at the end holds
    // just the one from the second tap.
    popup->DisableCancel();
    runner.tap(centreOf(close));
    runner.advance(0.4f);
    EXPECT_EQ(closes, 0);
    popup->EnableCancel();
    runner.tap(centreOf(close));
    runner.advance(0.4f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(),
              (std::vector<std::string>{"sounds_ogg/button_x.ogg"}));
}

TEST_F(BasePopUpTest, GetCoinsAfterAPurchaseHidesTheBonusBadge) {
    BasePopUp* popup = make(Horizontal);
    popup->Open();
    runner.advance(1.f);
    // The shop is added to the popup's parent, not to the popup, and the popup comes back to the
    // centre once the shop closes.
    popup->GetCoins();
    BasePopUp* shop = popup->getCoinsPopup();
    ASSERT_NE(dynamic_cast<CoinsPopup*>(shop), nullptr);
    EXPECT_TRUE(shop->getChildByName("bonus_ico")->isVisible());
    EXPECT_EQ(shop->getParent(), parent);
    runner.advance(1.f);
    shop->CloseWithPresetCallback();
    runner.advance(1.f);
    EXPECT_EQ(popup->getPosition(), kCentre);

    // The shop object is kept and reused, so did_buy has to be read again on each GetCoins for the
    // badge to go.
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", true);
    popup->GetCoins();
    EXPECT_EQ(popup->getCoinsPopup(), shop);
    EXPECT_FALSE(shop->getChildByName("bonus_ico")->isVisible());
    EXPECT_FALSE(shop->getChildByName("btn_bg")->isVisible());
}

TEST_F(BasePopUpTest, GetCoinsWithoutARegisteredShopStaysPut) {
    // The shop comes from a registered factory shared by all popups. With none registered,
    // GetCoins logs the problem and leaves the popup at the centre, since nothing would arrive to
    // take its place.
    BasePopUp::SetCoinShopFactory(nullptr);
    BasePopUp* popup = make(Horizontal);
    popup->Open();
    runner.advance(1.f);
    engine::testing::LogCapture logs;
    popup->GetCoins();
    runner.advance(1.f);
    EXPECT_TRUE(logs.contains("no coin shop"));
    EXPECT_EQ(popup->getCoinsPopup(), nullptr);
    EXPECT_EQ(popup->getPosition(), kCentre);
}

TEST_F(BasePopUpTest, PurchaseLookSpinsTheButtonAndSwitchesItsTouches) {
    BasePopUp* popup = make(Horizontal);
    // Puts the popup into its waiting state: the button spins with its price hidden, and neither
    // it nor the close button takes touches.
    popup->PurchasingAction("buy_btn");
    engine::ui::Widget* buy = popup->getChildByName("buy_btn");
    EXPECT_TRUE(buy->isFocused());
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_FALSE(popup->getChildByName("price_front")->isVisible());
    EXPECT_FALSE(popup->getCloseButton()->isTouchEnabled());
    runner.advance(0.75f);
    // Half a turn after 0.75 s, which is a full turn in 1.5 s at even speed. The 2 degrees allow
    // for whole frames.
    EXPECT_NEAR(buy->getRotation(), -180.f, 2.f);
    // Despite its name, this call ends the waiting state: it stops the spin, turns the button
    // upright and gives the touches back.
    popup->BeforePurchasingAction("buy_btn");
    EXPECT_FALSE(buy->isFocused());
    EXPECT_TRUE(buy->isTouchEnabled());
    EXPECT_FLOAT_EQ(buy->getRotation(), 0.f);
    EXPECT_EQ(buy->getActionByTag(BasePopUp::kPurchaseSpinTag), nullptr);
    EXPECT_TRUE(popup->getChildByName("price_back")->isVisible());
    EXPECT_TRUE(popup->getCloseButton()->isTouchEnabled());
}

TEST_F(BasePopUpTest, ResizeFitsTheVisibleAreaLessTheMargins) {
    engine::Director::getInstance()->setVisibleRect(Vec2(), engine::Size(800, 480));
    SharedMembers::getInstance()->m_popupMargins = Vec2(96, 100);
    BasePopUp* popup = make(Horizontal);
    EXPECT_FLOAT_EQ(popup->getRootWidget()->getScaleX(), 0.5f);
    // Height decides here: 480 - 100 = 380 are left, and at scale 0.5 that is a layout 760 high.
    // Its width of 640 becomes 320, well inside 800 - 96 = 704.
    EXPECT_EQ(popup->GetPopupSize(), engine::Size(320, 380));

    ErrorPopup* error = ErrorPopup::Create(parent, "t", "x", nullptr, false, true);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getParent(), parent);
    EXPECT_FLOAT_EQ(error->getRootWidget()->getScaleX(), 1.2f) << "min(800 / 600, 480 / 400), no margins";
}

TEST_F(BasePopUpTest, AnUnreadableLayoutGivesNoPopup) {
    engine::testing::LogCapture log;
    EXPECT_EQ(BasePopUp::CreateHorizontal(parent, "missing.json", "x_btn", nullptr, nullptr, false, false), nullptr);
    EXPECT_TRUE(log.contains("layout 'missing.json'"));
    // A failed creation must not leave a dim layer behind.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
