#pragma once
// The base of every dialog: a UI layer hosting one widget tree loaded from a layout file, standing
// off screen until it opens, coming in and leaving with the motion of its direction, over a black
// dimming layer on the same parent. It closes from its close button, the Back key or code, and then
// stays for the next opening, is detached, or is torn down, as its creator chose.
#include <functional>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "ui/PopupDirection.h"

class ErrorPopup;

class BasePopUp : public engine::ui::UILayer {
public:
    using Callback = std::function<void()>;
    // A member function of the parent with no arguments, called when an opening starts.
    using OpenedSelector = void (engine::Node::*)();
    // Makes the coin shop that GetCoins opens over a popup. The shop is a front-end screen built on
    // this class, so the front end registers it at launch instead of the base naming its subclass.
    using CoinShopFactory = std::function<BasePopUp*(engine::Node* parent, const Callback& closeCallback)>;
    // An empty factory (also the state at start) makes GetCoins log and do nothing.
    static void SetCoinShopFactory(CoinShopFactory factory);

    static constexpr int kPopupZOrder = 100;
    static constexpr int kPurchaseSpinTag = 1112;

    static BasePopUp* CreateHorizontal(engine::Node* parent, const std::string& layoutFile,
                                       const std::string& closeButtonName, const Callback& closeCallback,
                                       BasePopUp** ownerSlot, bool attachOnOpen, bool closeButtonAnimated);
    static BasePopUp* CreateVertical(engine::Node* parent, const std::string& layoutFile,
                                     const std::string& closeButtonName, const Callback& closeCallback,
                                     BasePopUp** ownerSlot, bool attachOnOpen, bool destroyOnClose,
                                     bool closeButtonAnimated);
    static BasePopUp* CreateCentral(engine::Node* parent, const std::string& layoutFile,
                                    const std::string& closeButtonName, const Callback& closeCallback,
                                    BasePopUp** ownerSlot, bool attachOnOpen, bool destroyOnClose,
                                    bool closeButtonAnimated);

    // False when the layout cannot be read.
    virtual bool Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                        const std::string& closeButtonName, const Callback& closeCallback, BasePopUp** ownerSlot,
                        bool attachOnOpen, bool destroyOnClose, bool closeButtonAnimated);

    virtual void Open(OpenedSelector openedSelector = nullptr);
    // The same opening without the dimming fade.
    virtual void OpenSecondary(OpenedSelector openedSelector = nullptr);
    void OpenNoAnimate();
    virtual void Close(const Callback& startCallback);
    virtual void CloseWithEndCallback(const Callback& startCallback, const Callback& endCallback);
    void CloseWithPresetCallback();
    void CancelLevelClicked(engine::Ref* sender, engine::ui::TouchEventType touchEvent);
    // The last step of every close.
    void Closed();
    void SetCloseCallback(const Callback& callback) { m_closeCallback = callback; }

    engine::ui::Widget* getChildByName(const std::string& name) const;
    engine::ui::Widget* getChildByTag(int tag) const;
    engine::Size GetPopupSize() const;
    virtual void ResizeThePopupDueToLackOfSpace(float marginWidth, float marginHeight);
    void DisableCancel();
    void EnableCancel();
    // While held, neither the close button nor the Back key closes the popup (code still can), and
    // Back reaches nothing below it: an answer it waits for, such as a purchase's, comes first.
    void SetCloseHeld(bool held) { m_closeHeld = held; }
    bool IsCloseHeld() const { return m_closeHeld; }

    void ShowError(const std::string& title, const std::string& text, bool closeParentToo);
    void GetCoins();
    void MoveForSecondaryPopupOpen();
    void MoveBackAfterSecondaryPopupClose();
    void PurchasingAction(const std::string& buttonName, engine::ui::Widget* container = nullptr);
    void BeforePurchasingAction(const std::string& buttonName, engine::ui::Widget* container = nullptr);

    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    bool isClosing() const { return m_isClosing; }
    // Open and not on its way out: the one state in which its buttons and answers still count.
    bool IsShowing() const { return m_isOpen && !m_isClosing; }
    // The same for a popup that may not have been made (null).
    static bool IsShowing(const BasePopUp* popup) { return popup && popup->IsShowing(); }
    // Made and open, closing or not.
    static bool IsOpen(const BasePopUp* popup) { return popup && popup->m_isOpen; }
    engine::LayerColor* getDimLayer() const { return m_dimLayer.get(); }
    // Takes the popup and its dim layer out of the scene for good, stopping their actions and
    // schedules even if it was never shown (otherwise they would keep its nodes alive).
    void Discard();
    engine::ui::Widget* getRootWidget() const { return m_rootWidget.get(); }
    engine::ui::Widget* getCloseButton() const { return m_closeButton; }
    // The layout it was made from: what tells apart the popups of this very class.
    const std::string& getLayoutFile() const { return m_layoutFile; }
    PopupDirection getDirection() const { return m_direction; }
    ErrorPopup* getErrorPopup() const;
    BasePopUp* getCoinsPopup() const;

    bool m_isOpen = false;
    engine::Vec2 m_openPos;
    engine::Vec2 m_closedPos;
    engine::Vec2 m_secondaryPos;

    BasePopUp();
    ~BasePopUp() override;

protected:
    // Allocates, initialises the layer, runs `create` and autoreleases; null when either fails.
    template <typename T, typename CreateFn>
    static T* build(CreateFn&& create) {
        return engine::createObjectWith<T>([&](T* popup) { return popup->init() && create(popup); });
    }

    engine::Node* getPopupParent() const { return m_parent; }
    // Expires when the popup is destroyed: callbacks that may outlive it check it first.
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

private:
    bool opensAtVisibleCentre() const;
    engine::ui::Widget* findIn(engine::ui::Widget* container, const std::string& name) const;

    engine::ui::Widget* m_closeButton = nullptr;
    std::string m_layoutFile;
    Callback m_closeCallback;
    engine::Node* m_parent = nullptr;
    PopupDirection m_direction = Horizontal;
    engine::RefPtr<engine::ui::Widget> m_rootWidget;
    engine::RefPtr<engine::LayerColor> m_dimLayer;
    engine::RefPtr<ErrorPopup> m_errorPopup;
    engine::RefPtr<BasePopUp> m_coinsPopup;
    bool m_attachOnOpen = false;
    bool m_destroyOnClose = false;
    BasePopUp** m_ownerSlot = nullptr;
    // Between the start of a close and Closed: Back and the close button do not start it again.
    bool m_isClosing = false;
    bool m_closeHeld = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>();
};
