/*
 * Paces the starter-pack offer by counting results, then builds, shows and sells it. CountResult
 * comes first and says whether an offer is due; Create prepares the popup closed, and Show opens
 * it and raises the shown count that CountResult checks next time. The counters live in
 * UserDefault, while the pacing row, price and amounts come from InAppPurchases.
 */
#include "scenes/level/StarterPackOffer.h"

#include <string>

#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "services/InAppPurchases.h"
#include "ui/WidgetUtils.h"

namespace {
using engine::ui::TouchEventType;

}  // namespace

// The fields are maxShown, winsPerOffer and lossesPerOffer, in that order. Row 1 offers at every
// 4th win and every loss; values other than 1 and 2 get every 8th win and every 3rd loss.
StarterPackOffer::STiming StarterPackOffer::TimingFor(int timingValue) {
    switch (timingValue) {
        case 1: return {8, 4, 1};
        case 2: return {5000, 5000, 1};
        default: return {6, 8, 3};
    }
}

bool StarterPackOffer::CountResult(bool won) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const STiming timing = TimingFor(InAppPurchases::getInstance()->GetStPackTiming());
    if (store->getBoolForKey(InAppPurchases::kDidBuyStarterKey, false) ||
        store->getIntegerForKey(kShownKey, 0) > timing.maxShown) {
        return false;
    }
    const char* key = won ? kWinsKey : kLossesKey;
    const int perOffer = won ? timing.winsPerOffer : timing.lossesPerOffer;
    const int count = store->getIntegerForKey(key, 0);
    // The stored count excludes the current result: with 4 wins per offer it goes 0, 1, 2, 3, and
    // the 4th win finds 3 and is due. Wins and losses count separately, so neither resets the
    // other. Using >= also covers a count left above the limit after a switch to a smaller row.
    if (count >= perOffer - 1) {
        store->setIntegerForKey(key, 0);
        return true;
    }
    store->setIntegerForKey(key, count + 1);
    return false;
}

StarterPackOffer* StarterPackOffer::Create(engine::Node* parent, const Callback& closeCallback, BasePopUp** ownerSlot,
                                           const BuyFailedCallback& buyFailed) {
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    StarterPackOffer* offer = build<StarterPackOffer>(
        [&](StarterPackOffer* popup) { return popup->setUp(parent, closeCallback, ownerSlot, buyFailed); });
    if (offer) parent->addChild(offer, kPopupZOrder);
    return offer;
}

bool StarterPackOffer::setUp(engine::Node* parent, const Callback& closeCallback, BasePopUp** ownerSlot,
                             const BuyFailedCallback& buyFailed) {
    if (!BasePopUp::Create(parent, kLayout, Horizontal, "x_btn", closeCallback, ownerSlot, false, false, false)) {
        return false;
    }
    m_buyFailed = buyFailed;
    InAppPurchases* store = InAppPurchases::getInstance();
    if (engine::ui::Widget* buy = getChildByName("buy_btn")) {
        buy->setTouchEnabled(true);
        if (auto* button = dynamic_cast<engine::ui::Button*>(buy)) button->setIdlePulseEnabled(true);
        buy->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { BuyClicked(sender, type); });
    }
    const std::string price = store->GetLocalePrice(kProduct);
    utils::SetWidgetText(getChildByName("price_front"), price);
    utils::SetWidgetText(getChildByName("price_back"), price);
    utils::ShowStoreValue(getChildByName("discount_font"), store->GetStPackPercentage());
    utils::ShowStoreValue(getChildByName("coins_amount_font"), store->GetStPackCoinsAmount());
    return true;
}

// Counted here and not in Create, so an offer that is built but never opened does not use up a
// showing.
void StarterPackOffer::Show() {
    OpenNoAnimate();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kShownKey, store->getIntegerForKey(kShownKey, 0) + 1);
}

void StarterPackOffer::BuyClicked(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    // A widget with a negative tag is treated as not tappable.
    if (!button || button->getTag() < 0) return;
    // While the scene still moves (a restart's scroll), a tap does nothing.
    if (getPopupParent() && getPopupParent()->getNumberOfRunningActions() > 0) return;
    if (type != TouchEventType::Ended || !IsShowing()) return;
    PurchasingAction("buy_btn");
    // True means only that the purchase has started, so this handler leaves the offer open.
    if (InAppPurchases::getInstance()->Buy(kProduct)) return;
    // The purchase cannot start: the next play starts as on a close, and the error follows.
    CloseWithPresetCallback();
    if (m_buyFailed) m_buyFailed();
}
