/*
 * Builds a popup from a layout file, brings it in over a dim layer and takes it out again. The
 * Create functions lead to one Create, which parks the popup at its closed position; the open
 * methods show it, and closing by button, Back key or code runs one action sequence that ends in
 * Closed. m_isOpen and m_isClosing keep these steps from overlapping. An error popup or coin shop
 * opens while this popup moves aside, and its close callback moves this one back or closes it.
 */
#include "ui/BasePopUp.h"

#include <algorithm>

#include "app/SharedMembers.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/EaseBackIn.h"
#include "engine/EaseBackInOut.h"
#include "engine/EaseBackOut.h"
#include "engine/FadeTo.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "ui/ErrorPopup.h"

using engine::Vec2;
using engine::ui::Helper;
using engine::ui::Widget;

namespace {
constexpr uint8_t kDimAlpha = 170;
constexpr uint8_t kDimOpenOpacity = 100;
constexpr float kDimFadeIn = 0.4f;
constexpr float kDimFadeOut = 0.2f;
constexpr float kOvershootMove = 0.8f;
constexpr float kPlainMove = 0.3f;
constexpr float kSpinSeconds = 1.5f;

Vec2 visibleCentre() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // The origin is added because the visible area need not start at zero: origin (0, 40) with
    // size 640 x 960 gives (320, 520).
    return Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
}

void setTouch(Widget* widget, bool on) {
    // Null is accepted, since a layout may lack the widget that was looked up.
    if (widget) widget->setTouchEnabled(on);
}

void setShown(Widget* widget, bool on) {
    if (widget) widget->setVisible(on);
}

BasePopUp::CoinShopFactory& coinShopFactory() {
    // Built on first use, so a factory can be registered during static initialisation, whatever
    // the order of the source files.
    static BasePopUp::CoinShopFactory factory;
    return factory;
}
}  // namespace

void BasePopUp::SetCoinShopFactory(CoinShopFactory factory) { coinShopFactory() = std::move(factory); }

BasePopUp::BasePopUp() = default;

BasePopUp::~BasePopUp() = default;

ErrorPopup* BasePopUp::getErrorPopup() const { return m_errorPopup.get(); }

BasePopUp* BasePopUp::getCoinsPopup() const { return m_coinsPopup.get(); }

// There is no destroyOnClose choice here and false is passed on, yet a popup with an ownerSlot is
// still torn down in Closed.
BasePopUp* BasePopUp::CreateHorizontal(engine::Node* parent, const std::string& layoutFile,
                                       const std::string& closeButtonName, const Callback& closeCallback,
                                       BasePopUp** ownerSlot, bool attachOnOpen, bool closeButtonAnimated) {
    return build<BasePopUp>([&](BasePopUp* p) {
        return p->Create(parent, layoutFile, Horizontal, closeButtonName, closeCallback, ownerSlot, attachOnOpen,
                         false, closeButtonAnimated);
    });
}

BasePopUp* BasePopUp::CreateVertical(engine::Node* parent, const std::string& layoutFile,
                                     const std::string& closeButtonName, const Callback& closeCallback,
                                     BasePopUp** ownerSlot, bool attachOnOpen, bool destroyOnClose,
                                     bool closeButtonAnimated) {
    return build<BasePopUp>([&](BasePopUp* p) {
        return p->Create(parent, layoutFile, Vertical, closeButtonName, closeCallback, ownerSlot, attachOnOpen,
                         destroyOnClose, closeButtonAnimated);
    });
}

BasePopUp* BasePopUp::CreateCentral(engine::Node* parent, const std::string& layoutFile,
                                    const std::string& closeButtonName, const Callback& closeCallback,
                                    BasePopUp** ownerSlot, bool attachOnOpen, bool destroyOnClose,
                                    bool closeButtonAnimated) {
    return build<BasePopUp>([&](BasePopUp* p) {
        return p->Create(parent, layoutFile, Central, closeButtonName, closeCallback, ownerSlot, attachOnOpen,
                         destroyOnClose, closeButtonAnimated);
    });
}

bool BasePopUp::Create(engine::Node* parent, const std::string& layoutFile, PopupDirection direction,
                       const std::string& closeButtonName, const Callback& closeCallback, BasePopUp** ownerSlot,
                       bool attachOnOpen, bool destroyOnClose, bool closeButtonAnimated) {
    if (!parent) {
        engine::log(engine::LogLevel::Error, "popup", "popup '%s' without a parent", layoutFile.c_str());
        return false;
    }
    // The default target; opensAtVisibleCentre later compares against it to choose the kind of
    // motion.
    m_openPos = visibleCentre();
    m_parent = parent;
    m_layoutFile = layoutFile;
    m_destroyOnClose = destroyOnClose;
    m_attachOnOpen = attachOnOpen;
    // Closed writes null through this pointer, so the caller's variable has to live at least until
    // then.
    m_ownerSlot = ownerSlot;
    m_closeCallback = closeCallback;

    setKeyboardEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));

    // A layout that cannot be read leaves no popup rather than one without a picture.
    m_rootWidget = engine::ui::LayoutReader::widgetFromJsonFile(layoutFile);
    if (!m_rootWidget) return false;

    const Vec2& margins = SharedMembers::getInstance()->m_popupMargins;
    ResizeThePopupDueToLackOfSpace(margins.x, margins.y);

    m_rootWidget->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_rootWidget->setPosition(Vec2());
    addChild(m_rootWidget.get(), 2);

    m_direction = direction;
    m_isOpen = false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Rect box = getBoundingBox();
    const float w = box.size.width;
    const float h = box.size.height;
    switch (direction) {
        case Horizontal:
            // Parked left of the screen. With w = 400 on a 640 x 960 screen, closed is (-400, 480)
            // and secondary is (600, 480).
            m_closedPos = Vec2(-w, visible.height / 2.f);
            m_secondaryPos = Vec2(1.5f * w, visible.height / 2.f);
            break;
        case Vertical:
            // Parked above the screen, and moved aside below it. With h = 300 on 640 x 960, closed
            // is (320, 1260) and secondary is (320, -150).
            m_closedPos = Vec2(visible.width / 2.f, visible.height + h);
            m_secondaryPos = Vec2(visible.width / 2.f, -h / 2.f);
            break;
        case Central:
            m_closedPos = Vec2(visible.width / 2.f, visible.height / 2.f);
            // A central popup has no place to step aside to, so moving for a second popup leaves
            // it in the middle.
            m_secondaryPos = m_closedPos;
            setAnchorPoint(Vec2());
            // Its closed position is on screen, so it has to be hidden instead of parked outside.
            setVisible(false);
            break;
    }
    setPosition(m_closedPos);

    m_dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha));
    m_dimLayer->setOpacity(0);
    // The dim layer is a sibling of the popup, so it does not move or scale with it, and has to be
    // removed separately on teardown.
    m_parent->addChild(m_dimLayer.get(), kPopupZOrder);

    if (!closeButtonName.empty()) {
        m_closeButton = Helper::seekWidgetByName(m_rootWidget.get(), closeButtonName);
        // A missing button is only logged; the popup is still created, and later touch changes
        // skip the null pointer.
        if (!m_closeButton) {
            engine::log(engine::LogLevel::Warning, "popup", "layout '%s' has no close button '%s'",
                        layoutFile.c_str(), closeButtonName.c_str());
        } else {
            m_closeButton->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) { CancelLevelClicked(sender, type); });
            m_closeButton->setTouchEnabled(true);
            // Any widget can serve as the close button; these settings apply only if it is a
            // Button.
            if (auto* button = dynamic_cast<engine::ui::Button*>(m_closeButton)) {
                button->setIdlePulseEnabled(closeButtonAnimated);
                button->setPressedActionEnabled(false);
                button->setCloseButton(true);
            }
        }
    }
    return true;
}

bool BasePopUp::opensAtVisibleCentre() const {
    const Vec2 centre = visibleCentre();
    // Exact comparison works because Create set m_openPos with the same calculation; a different
    // target gives false.
    return m_openPos.x == centre.x && m_openPos.y == centre.y;
}

void BasePopUp::ResizeThePopupDueToLackOfSpace(float marginWidth, float marginHeight) {
    if (!m_rootWidget) return;
    const engine::Size content = m_rootWidget->getContentSize();
    // An empty layout has nothing to fit; a scale from a zero size would be infinite.
    if (content.width <= 0.f || content.height <= 0.f) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The smaller ratio makes both sides fit. With 640 x 960 visible, margins 40 and 60 and
    // content 800 x 600, the ratios are 0.75 and 1.5, so 0.75 is used. Small content is enlarged
    // by the same rule.
    m_rootWidget->setScale(
        std::min((visible.width - marginWidth) / content.width, (visible.height - marginHeight) / content.height));
}

void BasePopUp::Open(OpenedSelector openedSelector) {
    // Checked here as well as in OpenSecondary, so a repeated Open does not restart the fade.
    if (!m_isOpen) m_dimLayer->runAction(engine::FadeTo::create(kDimFadeIn, kDimOpenOpacity));
    OpenSecondary(openedSelector);
}

// Opens the popup without fading in the dim layer, which only Open and OpenNoAnimate do.
void BasePopUp::OpenSecondary(OpenedSelector openedSelector) {
    if (m_isOpen) return;
    // A popup that already has a parent is not added a second time.
    if (m_attachOnOpen && !getParent()) m_parent->addChild(this, kPopupZOrder);
    // The parent layer stops listening to keys while the popup is open; CloseWithEndCallback turns
    // them on again.
    if (auto* layer = dynamic_cast<engine::Layer*>(m_parent)) layer->setKeyboardEnabled(false);
    // Set before the motion starts, so another open call during the animation returns early.
    m_isOpen = true;
    m_isClosing = false;

    engine::FiniteTimeAction* motion = nullptr;
    if (m_direction == Central) {
        const float scaleX = getScaleX();
        const float scaleY = getScaleY();
        setScale(0.f);
        setVisible(true);
        motion = engine::EaseBackInOut::create(engine::ScaleTo::create(kPlainMove, scaleX, scaleY));
    } else if (opensAtVisibleCentre()) {
        // Only a popup bound for the visible centre overshoots and settles, over 0.8 seconds;
        // other targets get a plain 0.3 second move.
        motion = engine::EaseBackOut::create(engine::MoveTo::create(kOvershootMove, m_openPos));
    } else {
        motion = engine::MoveTo::create(kPlainMove, m_openPos);
    }
    engine::Node* parent = m_parent;
    auto* opened = engine::CallFunc::create([parent, openedSelector] {
        if (openedSelector) (parent->*openedSelector)();
    });
    // The selector runs on the parent first, so it marks the start of the opening motion and not
    // its end.
    runAction(engine::Sequence::create({opened, motion}));
}

// The popup appears at its target at once, and only the dim layer still fades. No selector is
// called on the parent.
void BasePopUp::OpenNoAnimate() {
    if (m_isOpen) return;
    if (m_attachOnOpen && !getParent()) m_parent->addChild(this, kPopupZOrder);
    if (auto* layer = dynamic_cast<engine::Layer*>(m_parent)) layer->setKeyboardEnabled(false);
    m_isOpen = true;
    m_isClosing = false;
    m_dimLayer->runAction(engine::FadeTo::create(kDimFadeOut, kDimOpenOpacity));
    if (m_direction == Central) setVisible(true);
    setPosition(m_openPos);
}

void BasePopUp::Close(const Callback& startCallback) { CloseWithEndCallback(startCallback, [] {}); }

void BasePopUp::CloseWithEndCallback(const Callback& startCallback, const Callback& endCallback) {
    // Stays set until Closed runs, so the close button and the Back key cannot start a second
    // close meanwhile.
    m_isClosing = true;
    m_dimLayer->runAction(engine::FadeTo::create(kDimFadeOut, 0));
    engine::FiniteTimeAction* motion = nullptr;
    if (m_direction == Central) {
        motion = engine::EaseBackIn::create(engine::ScaleTo::create(kPlainMove, 0.f));
    } else {
        motion = engine::MoveTo::create(kPlainMove, m_closedPos);
    }
    if (auto* layer = dynamic_cast<engine::Layer*>(m_parent)) layer->setKeyboardEnabled(true);
    // Ends an opening motion that may still be running, which would otherwise pull against the
    // closing one. It has to come before runAction, or it would stop the closing sequence too.
    stopAllActions();
    // Closed comes last because it may detach or tear down the popup; the end callback therefore
    // still finds m_isOpen true.
    runAction(engine::Sequence::create({
        engine::CallFunc::create([startCallback] {
            if (startCallback) startCallback();
        }),
        motion,
        engine::CallFunc::create([endCallback] {
            if (endCallback) endCallback();
        }),
        engine::CallFunc::create([this] { Closed(); }),
    }));
}

// The preset callback is passed as the start callback, so it runs before the popup moves out, not
// after.
void BasePopUp::CloseWithPresetCallback() { Close(m_closeCallback); }

void BasePopUp::CancelLevelClicked(engine::Ref*, engine::ui::TouchEventType touchEvent) {
    // Only a finished touch counts, and it is ignored while a close is running or m_closeHeld is
    // set.
    if (touchEvent != engine::ui::TouchEventType::Ended || m_isClosing || m_closeHeld) return;
    CloseWithPresetCallback();
}

void BasePopUp::Closed() {
    // Removal from the parent can drop the last reference, and members are still used after it.
    engine::RefPtr<BasePopUp> keepAlive(this);
    m_isOpen = false;
    m_isClosing = false;
    // Actions and schedules are not cleaned up here, as the popup may be attached and opened again
    // later.
    if (m_attachOnOpen) removeFromParentAndCleanup(false);
    // An owner slot alone is enough for teardown, even when destroyOnClose is false.
    if (m_ownerSlot || m_destroyOnClose) {
        // Tells the owner that the popup is gone, so it does not keep a stale pointer.
        if (m_ownerSlot) *m_ownerSlot = nullptr;
        removeAllChildrenWithCleanup(true);
        removeFromParentAndCleanup(true);
        m_dimLayer->removeFromParentAndCleanup(true);
    }
}

void BasePopUp::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) {
        UILayer::onKeyReleased(key, event);
        return;
    }
    // A closed popup lets the Back key pass on to other listeners.
    if (!m_isOpen) return;
    // The top-most open popup answers Back alone; one that is already closing only keeps it.
    event->stopPropagation();
    if (!m_isClosing && !m_closeHeld) CloseWithPresetCallback();
}

Widget* BasePopUp::getChildByName(const std::string& name) const {
    // Searches the loaded layout, not the popup's own direct child nodes.
    return Helper::seekWidgetByName(m_rootWidget.get(), name);
}

Widget* BasePopUp::getChildByTag(int tag) const { return Helper::seekWidgetByTag(m_rootWidget.get(), tag); }

engine::Size BasePopUp::GetPopupSize() const {
    if (!m_rootWidget) return engine::Size();
    const engine::Size content = m_rootWidget->getContentSize();
    // The size as shown after scaling: content of 800 x 600 at scale 0.75 gives 600 x 450.
    return engine::Size(content.width * m_rootWidget->getScaleX(), content.height * m_rootWidget->getScaleY());
}

// Changes touch on the button only; the Back key depends on m_closeHeld.
void BasePopUp::DisableCancel() { setTouch(m_closeButton, false); }

void BasePopUp::EnableCancel() { setTouch(m_closeButton, true); }

// Starts the move to the spot computed in Create, and MoveBackAfterSecondaryPopupClose returns to
// m_openPos.
void BasePopUp::MoveForSecondaryPopupOpen() { runAction(engine::MoveTo::create(kPlainMove, m_secondaryPos)); }

void BasePopUp::MoveBackAfterSecondaryPopupClose() {
    if (opensAtVisibleCentre()) {
        runAction(engine::EaseBackOut::create(engine::MoveTo::create(kOvershootMove, m_openPos)));
    } else {
        runAction(engine::MoveTo::create(kPlainMove, m_openPos));
    }
}

void BasePopUp::ShowError(const std::string& title, const std::string& text, bool closeParentToo) {
    if (!m_errorPopup) {
        // The error may still be open when this popup is torn down from code.
        std::weak_ptr<bool> alive = aliveToken();
        Callback back = [this, alive, closeParentToo] {
            if (alive.expired()) return;
            if (closeParentToo) {
                CloseWithPresetCallback();
            } else {
                MoveBackAfterSecondaryPopupClose();
            }
        };
        m_errorPopup = ErrorPopup::Create(m_parent, title, text, back, true, false);
        if (!m_errorPopup) return;
        // This popup's own dim layer is still showing, and a second one would darken the screen
        // twice.
        m_errorPopup->getDimLayer()->setVisible(false);
    }
    MoveForSecondaryPopupOpen();
    m_errorPopup->Open();
}

void BasePopUp::GetCoins() {
    if (!m_coinsPopup) {
        const CoinShopFactory& make = coinShopFactory();
        // Without a registered factory the popup stays where it is and nothing opens.
        if (!make) {
            engine::log(engine::LogLevel::Error, "popup", "no coin shop registered");
            return;
        }
        // The shop hangs on the parent and can outlive this popup; once the token has expired, the
        // callback leaves this alone.
        std::weak_ptr<bool> alive = aliveToken();
        m_coinsPopup = make(m_parent, [this, alive] {
            if (!alive.expired()) MoveBackAfterSecondaryPopupClose();
        });
        if (!m_coinsPopup) return;
        m_coinsPopup->getDimLayer()->setVisible(false);
    }
    // Read on each call because the shop is kept and reused, and the flag may have changed since
    // it was built.
    if (engine::UserDefault::getInstance()->getBoolForKey("did_buy", false)) {
        setShown(m_coinsPopup->getChildByName("btn_bg"), false);
        setShown(m_coinsPopup->getChildByName("bonus_ico"), false);
    }
    MoveForSecondaryPopupOpen();
    m_coinsPopup->Open();
}

Widget* BasePopUp::findIn(Widget* container, const std::string& name) const {
    // Without a container the whole layout is searched; a container narrows the search when
    // several parts use the same widget name.
    return Helper::seekWidgetByName(container ? container : m_rootWidget.get(), name);
}

// Puts a buy button into its waiting state: it spins, hides its price and takes no touches, and
// the close button is blocked. BeforePurchasingAction reverses this and needs the same name and
// container to find the button.
void BasePopUp::PurchasingAction(const std::string& buttonName, Widget* container) {
    Widget* button = findIn(container, buttonName);
    if (!button) return;
    button->setFocused(true);
    auto* spin = engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, -360.f));
    // The tag lets the spin be stopped later without ending other actions on the button.
    spin->setTag(kPurchaseSpinTag);
    button->runAction(spin);
    button->setTouchEnabled(false);
    Widget* front = Helper::seekWidgetByName(button, "price_front");
    Widget* back = Helper::seekWidgetByName(button, "price_back");
    // These two prices are changed only as a pair; a button with just one of them keeps it as it
    // is.
    if (front && back) {
        front->setVisible(false);
        back->setVisible(false);
    }
    setShown(Helper::seekWidgetByName(button, "boost_price_front"), false);
    setTouch(m_closeButton, false);
}

// Brings the button back from the waiting state, so it belongs after PurchasingAction despite its
// name.
void BasePopUp::BeforePurchasingAction(const std::string& buttonName, Widget* container) {
    Widget* button = findIn(container, buttonName);
    if (!button) return;
    button->setFocused(false);
    button->stopActionByTag(kPurchaseSpinTag);
    // The spin can be stopped at any angle, so the button is set upright again.
    button->setRotation(0.f);
    button->setTouchEnabled(true);
    Widget* front = Helper::seekWidgetByName(button, "price_front");
    Widget* back = Helper::seekWidgetByName(button, "price_back");
    if (front && back) {
        front->setVisible(true);
        back->setVisible(true);
    }
    setShown(Helper::seekWidgetByName(button, "boost_price_front"), true);
    setTouch(m_closeButton, true);
}

// Removes the popup and its dim layer at once, with no closing motion and no callbacks; the owner
// slot is not cleared.
void BasePopUp::Discard() {
    // Holds a reference until the loop ends, since removal from the parent could otherwise delete
    // this object midway.
    engine::RefPtr<BasePopUp> self(this);
    for (engine::Node* node : {static_cast<engine::Node*>(m_dimLayer.get()), static_cast<engine::Node*>(this)}) {
        // The dim layer is null if Create returned before making it.
        if (!node) continue;
        node->removeFromParentAndCleanup(true);
        // Called directly as well, because a popup that was never attached has no parent whose
        // removal would clean it up.
        node->cleanup();
    }
}
