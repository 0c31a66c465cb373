#pragma once
// The coin shop ("coins_shop.json"): five coin packs sold through the store, one purchase at a time.
// It comes in from the left, is attached to its parent while open and only detached when it has
// closed, so that its opener can keep it and open it again. While open it observes the store; the
// store grants the coins, the shop only shows the purchase's progress and its outcome.
#include <vector>

#include "services/ITransactionObserver.h"
#include "ui/BasePopUp.h"

struct SCoinsPackInfo {
    bool isBestValue;
    bool isHighlighted;
    int bonusValue;
    int coins;
    int productType;
    const char* widgetName;
};

class CoinsPopup : public BasePopUp, public ITransactionObserver {
public:
    static constexpr int kFirstCoinProduct = 9;
    static constexpr int kLastCoinProduct = 13;

    static CoinsPopup* Create(engine::Node* parent, const Callback& closeCallback);
    // Makes this the shop that every popup's GetCoins opens (the application does it at launch).
    static void RegisterAsCoinShop();

    using BasePopUp::Create;
    virtual bool Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                        const std::string& closeButtonName, const Callback& closeCallback);

    void Open(OpenedSelector openedSelector = nullptr) override;
    // Every way of closing (close button, Back key, CloseWithPresetCallback) ends up here.
    void Close(const Callback& startCallback) override;
    void BuyClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;

    bool isPurchasing() const { return m_purchasing; }
    const std::vector<SCoinsPackInfo>& getPacks() const { return m_packs; }
    const std::vector<engine::ui::Widget*>& getPackItems() const { return m_packItems; }

    CoinsPopup();
    ~CoinsPopup() override;

private:
    // On the shop's parent; on the map it keeps the map locked until it is closed.
    void showPurchaseError();

    bool m_purchasing = false;
    std::vector<SCoinsPackInfo> m_packs;
    // Weak: the popup's widget tree owns them.
    std::vector<engine::ui::Widget*> m_packItems;
};
