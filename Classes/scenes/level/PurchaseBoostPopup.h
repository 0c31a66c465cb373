#pragma once
// Sells one boost for coins inside a level ("boost_shop.json"): the panel of the boost on sale with
// its coin price, a buy button, and a coin counter on the parent that slides in from the left edge
// while the popup is open. The purchase goes through the wallet; a failure never closes the popup
// (the error popup or the coin shop opens over it). An answer that arrives after the popup is gone
// is dropped.
#include <functional>
#include <string>

#include "engine/Label.h"
#include "services/ECoinsPurchaseStatus.h"
#include "codes/EPurchaseProduct.h"
#include "services/ICoinsCountChanged.h"
#include "ui/BasePopUp.h"

class PurchaseBoostPopup : public BasePopUp, public ICoinsCountChanged {
public:
    using PurchasedCallback = std::function<void(int)>;

    static constexpr int kCounterTag = 4311;
    static constexpr int kCounterLabelTag = 4312;
    static constexpr int kCounterZOrder = 1000;

    // Added to the parent at z order 100. Null when the layout cannot be read.
    static PurchaseBoostPopup* Create(engine::Node* parent, PopupDirection direction, EPurchaseProduct product,
                                      const Callback& closeCallback, const PurchasedCallback& purchasedCallback,
                                      const std::string& productName, BasePopUp** ownerSlot);
    virtual bool Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                        EPurchaseProduct product, const std::string& closeButtonName, const Callback& closeCallback,
                        const PurchasedCallback& purchasedCallback, const std::string& productName,
                        BasePopUp** ownerSlot);
    using BasePopUp::Create;

    void Open(OpenedSelector selector = nullptr) override;
    void OnCoinsCountChanged(Wallet* wallet, const int& count) override;
    void PurchaseButtonClicked(engine::Ref* sender, engine::ui::TouchEventType touchEvent);
    void OnBoostPurchaseResult(ECoinsPurchaseStatus status);

    engine::Label* getCoinsLabel() const { return m_coinsLabel; }
    // The wooden coin counter, left of the screen, added to `parent` at z order 1000; `label` gets
    // its count. Null when its picture is missing. The level scene shows one of its own.
    static engine::Sprite* CreateCoinsCounter(engine::Node* parent, int tag, int labelTag, engine::Label** label);
    // Slides a counter in (`in`) or out of the screen in 0.2 s.
    static void MoveCoinsCounter(engine::Node* counter, bool in);

    EPurchaseProduct m_product = ProductExtraTime;

    ~PurchaseBoostPopup() override;

private:
    void showProductPanel();
    void showPrice();
    void moveCounter(bool in);
    engine::Node* counter() const;
    void buildCounter();

    PurchasedCallback m_purchasedCallback;
    std::string m_productName;
    engine::Label* m_coinsLabel = nullptr;
    // The parent holds this popup, so it is not retained back (that would keep both alive for ever).
    engine::Node* m_counterParent = nullptr;
    engine::ui::Widget* m_priceLabel = nullptr;
};
