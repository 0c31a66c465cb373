/*
 * Sells coin packs by passing a tap on a buy button to the store and reacting to the status
 * reports that come back. Create fills the pack widgets from m_packs; a pack's index there is also
 * its place in m_packItems and its buy button's tag, which is how BuyClicked finds the product.
 * Open joins the store's observers and Close leaves them. m_purchasing blocks a second purchase
 * until a status other than TransactionPurchasing arrives or the shop is opened again. Failure
 * closes the shop and shows an error, cancellation leaves it open, and completion closes it.
 */
#include "scenes/frontend/CoinsPopup.h"

#include <string>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/InAppPurchases.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"
#include "ui/WidgetUtils.h"

using engine::ui::Helper;
using engine::ui::Widget;

namespace {
constexpr const char* kTag = "CoinsPopup";
constexpr const char* kBuyButton = "buy_btn";

// Both ends count: 9 and 13 are coin products, 8 and 14 are not. The product types in the
// constructor must stay within this range, or TransactionStatusChanged returns before reacting to
// their results.
bool isCoinProduct(int product) {
    return product >= CoinsPopup::kFirstCoinProduct && product <= CoinsPopup::kLastCoinProduct;
}
}  // namespace

CoinsPopup::CoinsPopup() {
    // The amounts are read once, here, so a later change in the wallet's list does not reach this
    // shop. packCoins guards against a short list: with three quantities, the fourth and fifth
    // packs get 0 coins instead of a read past the end.
    const std::vector<int>& coins = Wallet::getInstance()->GetPacksQuantity();
    auto packCoins = [&coins](size_t k) { return k < coins.size() ? coins[k] : 0; };
    m_packs = {
        {false, false, 0, packCoins(0), 9, "item1"},  {false, true, 11, packCoins(1), 10, "item2"},
        {true, false, 17, packCoins(2), 11, "item3"}, {false, false, 23, packCoins(3), 12, "item4"},
        {false, false, 40, packCoins(4), 13, "item5"},
    };
}

// A shop destroyed while open (its opener torn down) must not stay on the store's list.
CoinsPopup::~CoinsPopup() { InAppPurchases::getInstance()->RemoveObserver(this); }

CoinsPopup* CoinsPopup::Create(engine::Node* parent, const Callback& closeCallback) {
    return build<CoinsPopup>([&](CoinsPopup* popup) {
        // The pixel format is static state of the texture class and is not restored here. It is
        // set first so that it is in force while the member Create builds the layout.
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
        return popup->Create(parent, "coins_shop.json", Horizontal, "x_btn", closeCallback);
    });
}

void CoinsPopup::RegisterAsCoinShop() {
    BasePopUp::SetCoinShopFactory(
        [](engine::Node* parent, const Callback& closeCallback) -> BasePopUp* { return Create(parent, closeCallback); });
}

bool CoinsPopup::Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                        const std::string& closeButtonName, const Callback& closeCallback) {
    if (!BasePopUp::Create(parent, layoutFile, direction, closeButtonName, closeCallback, nullptr, true, false,
                           false)) {
        return false;
    }
    m_purchasing = false;
    m_packItems.clear();
    InAppPurchases* store = InAppPurchases::getInstance();
    for (size_t i = 0; i < m_packs.size(); ++i) {
        const SCoinsPackInfo& pack = m_packs[i];
        Widget* item = getChildByName(pack.widgetName);
        // A missing widget is stored as null rather than skipped, so that m_packItems keeps the
        // same indexes as m_packs; loops over it must test for null.
        m_packItems.push_back(item);
        if (!item) {
            engine::log(engine::LogLevel::Warning, kTag, "layout has no pack '%s'", pack.widgetName);
            continue;
        }
        if (Widget* buy = Helper::seekWidgetByName(item, kBuyButton)) {
            buy->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) { BuyClicked(sender, type); });
            buy->setTag(static_cast<int>(i));
            const std::string price = store->GetLocalePrice(pack.productType);
            utils::SetWidgetText(Helper::seekWidgetByName(buy, "price_front"), price);
            utils::SetWidgetText(Helper::seekWidgetByName(buy, "price_back"), price);
        }
        if (Widget* ribbon = Helper::seekWidgetByName(item, "bestvalue_ribbon")) ribbon->setVisible(pack.isBestValue);
        utils::SetWidgetText(Helper::seekWidgetByName(item, "buyamount_font"), std::to_string(pack.coins));
        BeforePurchasingAction(kBuyButton, item);
    }
    return true;
}

void CoinsPopup::Open(OpenedSelector openedSelector) {
    BasePopUp::Open(openedSelector);
    InAppPurchases::getInstance()->AddObserver(this);
    // A result that arrives while the shop is closed is not observed, so without this the flag
    // could stay true and block purchases after reopening.
    m_purchasing = false;
    // The shop may have been closed while a purchase was waiting.
    for (Widget* item : m_packItems) {
        if (item) BeforePurchasingAction(kBuyButton, item);
    }
}

void CoinsPopup::Close(const Callback& startCallback) {
    BasePopUp::Close(startCallback);
    InAppPurchases::getInstance()->RemoveObserver(this);
}

void CoinsPopup::BuyClicked(engine::Ref* sender, engine::ui::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const int i = button->getTag();
    if (i < 0 || i >= static_cast<int>(m_packs.size())) return;
    Widget* tapped = getChildByTag(i);
    if (!tapped) return;
    // This test comes before the one on the touch type: while a purchase runs, or the popup is not
    // showing or still has actions running, a touch of any type just takes the focus off the
    // button.
    if (m_purchasing || !IsShowing() || getNumberOfRunningActions() > 0) {
        if (Widget* buy = Helper::seekWidgetByName(tapped, kBuyButton)) buy->setFocused(false);
        return;
    }
    if (type != engine::ui::TouchEventType::Ended) return;
    PurchasingAction(kBuyButton, tapped);
    // The flag is raised before Buy, so that a status reported from inside that call can clear it.
    // When Buy refuses, the flag stays true on the closed shop until Open resets it.
    m_purchasing = true;
    if (InAppPurchases::getInstance()->Buy(m_packs[i].productType)) return;
    CloseWithPresetCallback();
    showPurchaseError();
}

void CoinsPopup::showPurchaseError() {
    engine::Node* parent = getPopupParent();
    if (!parent) return;
    LevelsMapLayer* map = LevelsMapLayer::Running();
    Callback closed;
    if (map) {
        // The map may be gone when the error closes: find it again then.
        closed = [] {
            if (LevelsMapLayer* running = LevelsMapLayer::Running()) running->PopupClosed();
        };
    }
    ErrorPopup* error = ErrorPopup::Create(parent, "Purchase Error", "Please try again later", closed, false, true);
    if (!error) return;
    // The locking selector is passed just when the map itself is the error's parent. On another
    // parent the error opens plainly, though closing it still notifies a running map.
    if (map && map == parent) {
        error->Open(LevelsMapLayer::Locking());
    } else {
        error->Open();
    }
}

void CoinsPopup::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    // This comes before the early return, so that a final status ends the wait even for a product
    // outside the coin range or while the shop is not showing.
    if (status != TransactionPurchasing) m_purchasing = false;
    if (!IsShowing() || !isCoinProduct(product)) return;
    // This object may leave the store's list (and its last opener) while it reacts.
    engine::RefPtr<CoinsPopup> self(this);
    switch (status) {
        case TransactionPurchasing:
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Purchasing %d", product);
            break;
        case TransactionFailed:
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Failed %d", product);
            CloseWithPresetCallback();
            showPurchaseError();
            break;
        case TransactionCancelled:
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Cancelled %d", product);
            for (Widget* item : m_packItems) {
                if (item) BeforePurchasingAction(kBuyButton, item);
            }
            break;
        case TransactionComplete:
        case TransactionCompleteAgain:
            // The store has granted the pack for either code (once per result); a restored result
            // must not leave the spinner turning over an open shop.
            engine::log(engine::LogLevel::Info, kTag, "Transaction: Complete %d", product);
            if (SharedMembers::getInstance()->GetIfSound()) {
                engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetCoinFoundSound(), false,
                                                               1.f, 0.f, 1.f);
            }
            CloseWithPresetCallback();
            break;
    }
}
