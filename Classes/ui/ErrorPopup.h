#pragma once
// A dialog with a title, a text, an OK button and a close button ("error_popup.json"), dropping in
// from above. Without attachOnOpen it is on its parent (z order 100) from creation.
#include <string>

#include "ui/BasePopUp.h"

class ErrorPopup : public BasePopUp {
public:
    static ErrorPopup* Create(engine::Node* parent, const std::string& title, const std::string& text,
                              const Callback& closeCallback, bool attachOnOpen, bool destroyOnClose);

    void okButtonClicked(engine::Ref* sender, engine::ui::TouchEventType touchEvent);
    // Always fills the visible area in one direction, whatever the margins.
    void ResizeThePopupDueToLackOfSpace(float marginWidth, float marginHeight) override;
};
