#pragma once
// The prompt to rate the game ("rate_us.json"), shown before the result popup after winning level
// 10 and every 25th level until the player answers it: rate now (the store page opens) or never
// end it for good; later keeps it due. Any of the three, the close button or Back closes it, and
// its close runs the continuation (the result popup) once. Built only when it is shown.
#include <functional>

#include "ui/BasePopUp.h"

class RatingPopup : public BasePopUp {
public:
    static constexpr const char* kLayout = "rate_us.json";
    static constexpr const char* kRatedKey = "rated";
    static constexpr int kZOrder = 140;
    // The prompt's five stars, in order.
    static constexpr int kFirstStarTag = 10001;
    static constexpr int kLastStarTag = 10005;

    // Whether a win of this level asks for a rating first.
    static bool IsDue(int level);
    // Added to the parent at z order 140, closed; the owner slot empties when it has closed.
    static RatingPopup* Create(engine::Node* parent, const Callback& continuation, BasePopUp** ownerSlot);

    void SelectedRating(engine::Ref* sender, engine::ui::TouchEventType type);
    void NoThankYouClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void Laterclicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // Shows the stars up to the touched one (a star of the prompt) and hides the others.
    void userChooseStars(engine::Ref* sender, engine::ui::TouchEventType type);

private:
    bool setUp(engine::Node* parent, const Callback& continuation, BasePopUp** ownerSlot);
    // Every answer acts once, on touch end.
    bool answers(engine::ui::TouchEventType type) const;
};
