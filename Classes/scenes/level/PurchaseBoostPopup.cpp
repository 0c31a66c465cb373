/*
 * Sells one boost for coins: shows its price and panel, passes a press on the buy button to the
 * wallet and acts on the answer. Creation registers the popup as a wallet delegate, which keeps
 * the coin count current, and destruction takes it off again. The coin counter hangs on the
 * popup's parent, not on the popup, and is found by tag, so that popups on the same parent share
 * one; it slides in on opening and out on closing. After a successful purchase the purchased
 * callback runs first and the popup closes after it.
 */
#include "scenes/level/PurchaseBoostPopup.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "codes/BoostTable.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "services/Analytics.h"
#include "services/Ulvaris.h"
#include "services/Wallet.h"

namespace {
// Seconds the counter takes to slide in or out.
constexpr float kCounterMove = 0.2f;
// The counter's centre lies this many of its heights below the top: under the heads-up bar, above the
// frame of a purchase popup.
constexpr float kCounterDrop = 1.5f;

void setText(engine::ui::Widget* widget, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(widget)) label->setString(text);
}
}  // namespace

PurchaseBoostPopup* PurchaseBoostPopup::Create(engine::Node* parent, PopupDirection direction,
                                               EPurchaseProduct product, const Callback& closeCallback,
                                               const PurchasedCallback& purchasedCallback,
                                               const std::string& productName, BasePopUp** ownerSlot) {
    // The popup joins its parent only once the member Create below has succeeded; the caller gets
    // null otherwise.
    PurchaseBoostPopup* popup = build<PurchaseBoostPopup>([&](PurchaseBoostPopup* p) {
        return p->Create(parent, "boost_shop.json", direction, product, "x_btn", closeCallback, purchasedCallback,
                         productName, ownerSlot);
    });
    if (popup) parent->addChild(popup, kPopupZOrder);
    return popup;
}

bool PurchaseBoostPopup::Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                                EPurchaseProduct product, const std::string& closeButtonName,
                                const Callback& closeCallback, const PurchasedCallback& purchasedCallback,
                                const std::string& productName, BasePopUp** ownerSlot) {
    // The caller's callback is copied into the wrapper, so it outlives this call, and the counter
    // starts to slide out before the callback runs.
    Callback wrapper = [this, closeCallback] {
        moveCounter(false);
        if (closeCallback) closeCallback();
    };
    if (!BasePopUp::Create(parent, layoutFile, direction, closeButtonName, wrapper, ownerSlot, false, false, false)) {
        return false;
    }
    Wallet::getInstance()->AddDelegate(this);
    m_purchasedCallback = purchasedCallback;
    m_product = product;
    m_productName = productName;
    // Must be set before the counter is looked up or built below, as both work on this node.
    m_counterParent = parent;

    m_priceLabel = getChildByName("boost_price_font");
    showPrice();
    showProductPanel();

    if (engine::ui::Widget* buy = getChildByName("buy_btn")) {
        buy->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::TouchEventType type) { PurchaseButtonClicked(sender, type); });
        buy->setTouchEnabled(true);
    }
    // OnBoostPurchaseResult makes the same call, so the button starts out as it is after an
    // answer.
    BeforePurchasingAction("buy_btn");

    if (engine::Node* existing = counter()) {
        // A counter made by an earlier popup on this parent: share its label.
        m_coinsLabel = dynamic_cast<engine::Label*>(existing->getChildByTag(kCounterLabelTag));
    } else {
        buildCounter();
    }
    return true;
}

PurchaseBoostPopup::~PurchaseBoostPopup() {
    // The wallet must not go on reporting coin changes to a destroyed popup.
    Wallet::getInstance()->RemoveDelegate(this);
}

engine::Node* PurchaseBoostPopup::counter() const {
    // Looked up on each use instead of being stored, so a counter that was removed from the parent
    // gives null and not a dangling pointer.
    return m_counterParent ? m_counterParent->getChildByTag(kCounterTag) : nullptr;
}

// Builds the bar outside the left edge of the window; MoveCoinsCounter brings it in. Returns null,
// with `label` untouched, if the bar's picture is missing.
engine::Sprite* PurchaseBoostPopup::CreateCoinsCounter(engine::Node* parent, int tag, int labelTag,
                                                       engine::Label** label) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mapui.plist");
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("mapui_wood_bg.png");
    if (!background) return nullptr;
    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    const engine::Size backSize = background->getContentSize();
    const float parentWidth = parent->getBoundingBox().size.width;
    // The bar is scaled to a fifth of the parent's width: 100 on a parent 500 wide. The coin and
    // the count are its children and scale with it, so they are laid out below in its unscaled
    // size.
    if (backSize.width > 0.f) background->setScale(0.2f * parentWidth / backSize.width);
    const engine::Rect box = background->getBoundingBox();
    background->setPosition(engine::Vec2(-0.8f * box.size.width, winHeight - kCounterDrop * box.size.height));
    background->setTag(tag);

    // The count is centred in the part of the bar right of the coin, so that the coin never covers it.
    float countFrom = 0.f;
    if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("mapui_coin.png")) {
        const float coinHeight = coin->getContentSize().height;
        if (coinHeight > 0.f) coin->setScale(1.1f * backSize.height / coinHeight);
        coin->setPosition(engine::Vec2(0.1f * backSize.width, 0.5f * backSize.height));
        background->addChild(coin);
        // The clamp keeps the start of the free part within the bar. On a bar 200 wide with the
        // coin's right edge at 47.5, the count is centred at 123.75; without a coin picture it is
        // centred at 100.
        countFrom = std::clamp(coin->getBoundingBox().getMaxX(), 0.f, backSize.width);
    }
    const float fontSize = 0.55f * backSize.height;
    engine::Label* count = engine::Label::createWithTTF(std::to_string(Wallet::getInstance()->GetCoinsCount()),
                                                        SharedFiles::getInstance()->GetBubbleScoreFont(), fontSize);
    count->setPosition(engine::Vec2(0.5f * (countFrom + backSize.width), 0.5f * backSize.height + 0.06f * fontSize));
    count->setTag(labelTag);
    background->addChild(count, 2);
    parent->addChild(background, kCounterZOrder);
    if (label) *label = count;
    return background;
}

// The centre goes to 0.8 of the bar's width right of the window's edge, or as far left of it. For
// a bar of 100 by 40 in a window 1000 high that is x = 80 or -80, at y = 940 both ways, so the
// motion is purely sideways.
void PurchaseBoostPopup::MoveCoinsCounter(engine::Node* counter, bool in) {
    if (!counter) return;
    const engine::Rect box = counter->getBoundingBox();
    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    const float x = (in ? 0.8f : -0.8f) * box.size.width;
    counter->runAction(engine::MoveTo::create(kCounterMove, engine::Vec2(x, winHeight - kCounterDrop * box.size.height)));
}

void PurchaseBoostPopup::buildCounter() { CreateCoinsCounter(m_counterParent, kCounterTag, kCounterLabelTag, &m_coinsLabel); }

void PurchaseBoostPopup::moveCounter(bool in) { MoveCoinsCounter(counter(), in); }

void PurchaseBoostPopup::showProductPanel() {
    for (const BoostRow& row : BoostRows()) {
        if (!row.panel) continue;
        // Each panel is set, not just the sold product's, because the layout holds them all and
        // the others must be hidden.
        if (engine::ui::Widget* panel = getChildByName(row.panel)) panel->setVisible(row.product == m_product);
    }
}

void PurchaseBoostPopup::showPrice() {
    setText(m_priceLabel, std::to_string(Wallet::getInstance()->GetProductPrice(m_product)));
}

void PurchaseBoostPopup::Open(OpenedSelector selector) {
    showProductPanel();
    BasePopUp::Open(selector);
    // The label may be shared with other popups and is null if no counter could be built. Count
    // and price are read from the wallet again at each opening, so a popup that is kept and
    // reopened shows current numbers.
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(Wallet::getInstance()->GetCoinsCount()));
    moveCounter(true);
    showPrice();
}

void PurchaseBoostPopup::OnCoinsCountChanged(Wallet*, const int& count) {
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(count));
    engine::log(engine::LogLevel::Info, "PurchaseBoostPopup", "Coins count changed: %d", count);
}

void PurchaseBoostPopup::PurchaseButtonClicked(engine::Ref*, engine::ui::TouchEventType touchEvent) {
    engine::ui::Widget* buy = getChildByName("buy_btn");
    // Taps on a closed popup, or on one still in motion, are dropped before they can start a
    // purchase.
    if (!m_isOpen || getNumberOfRunningActions() > 0) {
        if (buy) buy->setFocused(false);
        return;
    }
    if (touchEvent != engine::ui::TouchEventType::Ended) return;
    // Comes before the wallet is asked: should the answer arrive within that call, its reset of
    // the button must be the later of the two.
    PurchasingAction("buy_btn");
    Wallet* wallet = Wallet::getInstance();
    const std::string report = std::string("Buy_Boost_") + wallet->GetProductName(m_product);
    Ulvaris::getInstance()->ReportCustomClickedCallToAction(report.c_str(), "Purchase_Clicked");
    // The answer may come after the popup is gone.
    std::weak_ptr<bool> alive = aliveToken();
    wallet->BuyProduct(
        m_product,
        [this, alive](ECoinsPurchaseStatus status) {
            // The token is tested before any member is used, since the captured `this` does not
            // keep the popup alive.
            if (alive.expired()) return;
            OnBoostPurchaseResult(status);
        },
        m_productName.c_str());
}

void PurchaseBoostPopup::OnBoostPurchaseResult(ECoinsPurchaseStatus status) {
    // The button is reset for every status, because on a failure the popup stays open and the
    // player may try again.
    BeforePurchasingAction("buy_btn");
    switch (status) {
        case CoinsPurchaseNoConnection:
            ShowError("No internet connection.", "Please check your internet \n connection and try again", false);
            return;
        case CoinsPurchaseNotEnoughCoins:
            GetCoins();
            return;
        case CoinsPurchaseBought:
            break;
        default:
            return;
    }
    if (SharedMembers::getInstance()->GetIfSound()) {
        engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetCoinUseSound(), false, 1.f, 0.f,
                                                       1.f);
    }
    // Only bombs and fireballs are reported. The printed text is allocated by cJSON and freed by
    // hand, apart from the payload, whose deletion also frees the items added to it.
    if (m_product == ProductBomb || m_product == ProductFireball) {
        cJSON* payload = cJSON_CreateObject();
        cJSON_AddStringToObject(payload, "item_name", m_product == ProductBomb ? "bomb" : "fireball");
        cJSON_AddStringToObject(payload, "virtual_currency_name", "gems");
        cJSON_AddNumberToObject(payload, "value", Wallet::getInstance()->GetProductPrice(m_product));
        if (char* text = cJSON_Print(payload)) {
            Analytics::getInstance()->FirebaseEvent("Spend_virtual_currency", text);
            std::free(text);
        }
        cJSON_Delete(payload);
    }
    // The purchased callback may drop the last other reference to this popup; without this one the
    // closing call after it could run on a destroyed object.
    engine::RefPtr<PurchaseBoostPopup> keepAlive(this);
    if (m_purchasedCallback) m_purchasedCallback(m_product);
    CloseWithPresetCallback();
}
