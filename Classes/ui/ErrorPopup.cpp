/*
 * Fills the shared dialog base with a title and a message, then routes the OK button into the same
 * preset close path as the base. Nothing opens here: the caller calls Open on the result.
 */
#include "ui/ErrorPopup.h"

#include "engine/ui/Text.h"

ErrorPopup* ErrorPopup::Create(engine::Node* parent, const std::string& title, const std::string& text,
                               const Callback& closeCallback, bool attachOnOpen, bool destroyOnClose) {
    return build<ErrorPopup>([&](ErrorPopup* popup) {
        if (!popup->BasePopUp::Create(parent, "error_popup.json", Vertical, "x_btn", closeCallback, nullptr,
                                      attachOnOpen, destroyOnClose, false)) {
            return false;
        }
        // With attachOnOpen set this is skipped, so the parent is not yet holding the popup when
        // Create returns.
        if (!attachOnOpen) parent->addChild(popup, kPopupZOrder);
        if (engine::ui::Widget* ok = popup->getChildByName("ok_btn")) {
            ok->addTouchEventListener(
                [popup](engine::Ref* sender, engine::ui::TouchEventType type) { popup->okButtonClicked(sender, type); });
        }
        if (auto* label = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_title"))) label->setString(title);
        if (auto* label = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_info"))) label->setString(text);
        return true;
    });
}

void ErrorPopup::okButtonClicked(engine::Ref*, engine::ui::TouchEventType touchEvent) {
    // One tap sends several touch events; acting on Ended alone, and not during a close, starts a
    // single close.
    if (touchEvent != engine::ui::TouchEventType::Ended || isClosing()) return;
    CloseWithPresetCallback();
}

void ErrorPopup::ResizeThePopupDueToLackOfSpace(float, float) { BasePopUp::ResizeThePopupDueToLackOfSpace(0.f, 0.f); }
