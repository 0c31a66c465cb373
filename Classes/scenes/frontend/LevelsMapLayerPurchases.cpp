// The level map's coins for money: the coin shop and the starter pack.
#include "scenes/frontend/LevelsMapLayer.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "scenes/frontend/MapScreen.h"
#include "services/InAppPurchases.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/WidgetUtils.h"

using engine::ui::TouchEventType;
using map_screen::kLogTag;
using map_screen::setFormat;

// The shop is built on the first call and kept in m_coinShop, so later calls reopen the same
// popup. If creation fails the pointer stays null and the next call tries again.
void LevelsMapLayer::openCoinsPopup() {
    if (!m_coinShop) {
        m_coinShop = CoinsPopup::Create(this, Unlocking());
        if (!m_coinShop) return;
        // One step below kPopupZOrder, so a sibling at that order is drawn over the dimming.
        m_coinShop->getDimLayer()->setLocalZOrder(BasePopUp::kPopupZOrder - 1);
    }
    // Read at every opening and not just at creation, since a purchase can be recorded between two
    // openings of the same kept popup. With no stored value the default false leaves both widgets
    // showing.
    if (engine::UserDefault::getInstance()->getBoolForKey(InAppPurchases::kDidBuyKey, false)) {
        for (const char* name : {"btn_bg", "bonus_ico"}) {
            if (engine::ui::Widget* widget = m_coinShop->getChildByName(name)) widget->setVisible(false);
        }
    }
    m_coinShop->Open(Locking());
}

// The texts are filled in only while the popup is being built. As long as m_starterPackPopup is
// set, another tap just opens it again with the price and amounts it already has.
void LevelsMapLayer::StarterPackClicked(engine::Ref*) {
    if (!m_starterPackPopup) {
        setFormat(engine::PixelFormat::RGBA8888);
        m_starterPackPopup = BasePopUp::CreateHorizontal(
            this, kStarterPackLayout, "x_btn", Unlocking(), &m_starterPackPopup, false, false);
        if (!m_starterPackPopup) return;
        addChild(m_starterPackPopup, BasePopUp::kPopupZOrder);
        // A layout where buy_btn is absent or is no Button still opens, only without a way to buy.
        if (auto* buy = dynamic_cast<engine::ui::Button*>(m_starterPackPopup->getChildByName("buy_btn"))) {
            buy->setTouchEnabled(true);
            buy->setIdlePulseEnabled(true);
            // All touch phases are passed on; BuyClicked sorts them out itself.
            buy->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { BuyClicked(sender, type); });
        }
        InAppPurchases* store = InAppPurchases::getInstance();
        const std::string price = store->GetLocalePrice(kStarterPackProduct);
        auto setLabel = [this](const char* name, const std::string& text) {
            utils::SetWidgetText(m_starterPackPopup->getChildByName(name), text);
        };
        setLabel("price_front", price);
        setLabel("price_back", price);
        utils::ShowStoreValue(m_starterPackPopup->getChildByName("discount_font"), store->GetStPackPercentage());
        utils::ShowStoreValue(m_starterPackPopup->getChildByName("coins_amount_font"), store->GetStPackCoinsAmount());
    }
    m_starterPackPopup->Open(Locking());
}

void LevelsMapLayer::BuyClicked(engine::Ref* sender, TouchEventType type) {
    // Any button will do: a layout that gives the buy button no tag must not leave it dead.
    if (!dynamic_cast<engine::ui::Button*>(sender) || !m_starterPackPopup) return;
    // While the layer runs an action the press is dropped. This stands before the check for Ended,
    // so the earlier phases of a touch also take the focus off the button.
    if (getNumberOfRunningActions() > 0) {
        if (engine::ui::Widget* buy = m_starterPackPopup->getChildByName("buy_btn")) buy->setFocused(false);
        return;
    }
    if (type != TouchEventType::Ended) return;
    // The popup enters its purchasing state before the request goes out. If Buy returns true, the
    // outcome is left to TransactionStatusChanged; if it returns false, the popup is closed here
    // and the error is shown at once.
    m_starterPackPopup->PurchasingAction("buy_btn");
    if (InAppPurchases::getInstance()->Buy(kStarterPackProduct)) return;
    m_starterPackPopup->CloseWithPresetCallback();
    ShowPurchaseError(false);
}

void LevelsMapLayer::ShowPurchaseError(bool secondary) {
    // The one close callback: it finds the map again, as the map may have been replaced meanwhile.
    ErrorPopup* error = ErrorPopup::Create(
        this, "Purchase Error", "Please try again later",
        [] {
            if (LevelsMapLayer* map = Running()) map->PopupClosed();
        },
        false, true);
    if (!error) return;
    const auto opened = Locking();
    // A failed transaction passes true, as the offer popup has just been told to close; a purchase
    // refused straight away passes false. Both ways share the same opened callback.
    if (secondary) {
        error->OpenSecondary(opened);
    } else {
        error->Open(opened);
    }
}

void LevelsMapLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    InAppPurchases* store = InAppPurchases::getInstance();
    // For a product of another type offer is null. Each branch below therefore tests open before
    // it touches offer, and a coin purchase is only logged here.
    BasePopUp* offer = store->GetProductType(product) == kStarterPackProduct ? m_starterPackPopup : nullptr;
    const bool open = BasePopUp::IsShowing(offer);
    switch (status) {
        case TransactionPurchasing:
            engine::log(engine::LogLevel::Info, kLogTag, "Transaction: Purchasing %d", product);
            break;
        case TransactionFailed:
            engine::log(engine::LogLevel::Info, kLogTag, "Transaction: Failed %d", product);
            if (!open) break;
            // The map stays locked: the error popup that follows hands it back when it closes.
            offer->Close({});
            ShowPurchaseError(true);
            break;
        case TransactionCancelled:
            engine::log(engine::LogLevel::Info, kLogTag, "Transaction: Cancelled %d", product);
            // Cancelling was the player's own choice, so the popup closes with its preset callback
            // and no error follows.
            if (open) offer->CloseWithPresetCallback();
            break;
        case TransactionComplete:
        case TransactionCompleteAgain:
            // A restored result has been granted like a completed one: the offer must not keep spinning.
            engine::log(engine::LogLevel::Info, kLogTag, "Transaction: Complete %d", product);
            if (!open) break;
            m_topMenu.HideStarterPack();
            offer->CloseWithPresetCallback();
            break;
    }
}

// Takes the product straight through the completed branch, without a request to the store.
void LevelsMapLayer::BuyBoost(int product) { TransactionStatusChanged(product, TransactionComplete); }
