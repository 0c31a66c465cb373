#pragma once
#include <string>

namespace engine {
class Sprite;
}

// One promotion of the cross-promotion library. The sprites are not retained: a caller shows them
// in the same frame or loses them.
struct SPromotionalAd {
    std::string promoName;
    std::string spare;
    std::string unit;
    std::string link;
    engine::Sprite* adSprite = nullptr;
    engine::Sprite* buttonSprite = nullptr;
};
