/*
 * Decides when the rating prompt is due, builds it, and turns its buttons into one of two
 * outcomes: a stored flag that ends the prompt for good, or a plain close that leaves it due.
 * Create goes through setUp, which wraps the continuation and wires the buttons, and the three
 * button handlers end in the same close. The flag in UserDefault links the handlers to IsDue.
 */
#include "scenes/level/RatingPopup.h"

#include <memory>

#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "services/RazuzezEvuder.h"

namespace {
using engine::ui::TouchEventType;
}

// Wins of levels 10, 25, 50 and 75 ask; level 20 does not. A flag never stored reads as false, so
// a new player is asked.
bool RatingPopup::IsDue(int level) {
    return !engine::UserDefault::getInstance()->getBoolForKey(kRatedKey, false) && (level == 10 || level % 25 == 0);
}

RatingPopup* RatingPopup::Create(engine::Node* parent, const Callback& continuation, BasePopUp** ownerSlot) {
    RatingPopup* popup =
        build<RatingPopup>([&](RatingPopup* p) { return p->setUp(parent, continuation, ownerSlot); });
    if (popup) parent->addChild(popup, kZOrder);
    return popup;
}

bool RatingPopup::setUp(engine::Node* parent, const Callback& continuation, BasePopUp** ownerSlot) {
    // However the prompt closes, the continuation runs once.
    auto pending = std::make_shared<Callback>(continuation);
    const Callback closed = [pending] {
        // The callback is moved out and the shared slot emptied before it runs, so a second call,
        // even one made from inside the continuation, finds nothing to run. Copies of this closure
        // share the one slot.
        Callback run = std::move(*pending);
        *pending = nullptr;
        if (run) run();
    };
    if (!BasePopUp::Create(parent, kLayout, Vertical, "x_btn", closed, ownerSlot, false, false, false)) return false;
    const struct {
        const char* name;
        void (RatingPopup::*handler)(engine::Ref*, TouchEventType);
        bool still;
    } buttons[] = {{"rate_now_btn", &RatingPopup::SelectedRating, false},
                   {"never_btn", &RatingPopup::NoThankYouClicked, true},
                   {"later_btn", &RatingPopup::Laterclicked, true}};
    for (const auto& button : buttons) {
        engine::ui::Widget* widget = getChildByName(button.name);
        if (!widget) continue;
        // The two ways of saying no stand still; only "rate now" may draw the eye.
        if (auto* pushButton = dynamic_cast<engine::ui::Button*>(widget); pushButton && button.still) {
            pushButton->setIdlePulseEnabled(false);
        }
        // Copied out of the table, which is gone once setUp returns while the listener lives on.
        const auto handler = button.handler;
        widget->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
        widget->setTouchEnabled(true);
    }
    return true;
}

bool RatingPopup::answers(TouchEventType type) const { return type == TouchEventType::Ended && IsShowing(); }

void RatingPopup::SelectedRating(engine::Ref*, TouchEventType type) {
    if (!answers(type)) return;
    RazuzezEvuder::getInstance()->rateUsClicked();
    // Stored before the close, so the continuation already finds the prompt settled.
    engine::UserDefault::getInstance()->setBoolForKey(kRatedKey, true);
    CloseWithPresetCallback();
}

void RatingPopup::NoThankYouClicked(engine::Ref*, TouchEventType type) {
    if (!answers(type)) return;
    engine::UserDefault::getInstance()->setBoolForKey(kRatedKey, true);
    CloseWithPresetCallback();
}

void RatingPopup::Laterclicked(engine::Ref*, TouchEventType) {
    // Any touch of "later" puts the prompt away, already as it begins; once only.
    if (IsShowing()) CloseWithPresetCallback();
}

void RatingPopup::userChooseStars(engine::Ref* sender, TouchEventType) {
    auto* chosen = dynamic_cast<engine::Node*>(sender);
    if (!chosen) return;
    // The stars up to the touched one show, the rest hide.
    for (int tag = kFirstStarTag; tag <= kLastStarTag; ++tag) {
        // With the star tagged 10003 touched, 10001 to 10003 show and 10004 and 10005 hide.
        if (engine::Node* star = getChildByTag(tag)) star->setVisible(tag <= chosen->getTag());
    }
}
