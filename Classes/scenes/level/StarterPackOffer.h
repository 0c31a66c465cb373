#pragma once
// The starter-pack offer ("starter_pack.json") between a result and the next play: shown every few
// won or lost results (the store's timing value picks the row), at most a few times per launch, and
// never once the pack is bought. Its close (the close button, Back, or a purchase that cannot start)
// runs the continuation, the next play, once.
#include <functional>

#include "ui/BasePopUp.h"

class StarterPackOffer : public BasePopUp {
public:
    static constexpr const char* kLayout = "starter_pack.json";
    static constexpr int kProduct = 17;
    static constexpr const char* kShownKey = "starterpack_showed_count";
    static constexpr const char* kWinsKey = "starterpack_wins_count";
    static constexpr const char* kLossesKey = "starterpack_loses_count";

    struct STiming {
        // Offers allowed while the shown count is at most this.
        int maxShown;
        int winsPerOffer;
        int lossesPerOffer;
    };
    static STiming TimingFor(int timingValue);
    // Counts a won or lost result; true when the offer is due now (its counter starts again).
    // False, counting nothing, once the pack is bought or the launch's offers are used up.
    static bool CountResult(bool won);

    using BuyFailedCallback = std::function<void()>;
    // Added to the parent (z order 100), closed; the owner slot empties when it has closed.
    static StarterPackOffer* Create(engine::Node* parent, const Callback& closeCallback, BasePopUp** ownerSlot,
                                    const BuyFailedCallback& buyFailed);
    // Opens without motion and counts the offer as shown.
    void Show();
    void BuyClicked(engine::Ref* sender, engine::ui::TouchEventType type);

private:
    bool setUp(engine::Node* parent, const Callback& closeCallback, BasePopUp** ownerSlot,
               const BuyFailedCallback& buyFailed);

    BuyFailedCallback m_buyFailed;
};
