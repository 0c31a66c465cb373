#pragma once
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"

// One promotion of the cross-promotion library. The record holds its sprites, so a copy kept past
// the frame in which it was made still points at live sprites.
struct SPromotionalAd {
    std::string promoName;
    std::string spare;
    std::string unit;  // "moregames", "starter" or "paused"
    std::string link;
    engine::RefPtr<engine::Sprite> adSprite;
    engine::RefPtr<engine::Sprite> buttonSprite;
};
