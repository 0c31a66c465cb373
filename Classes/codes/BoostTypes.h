#pragma once

// Boost types; 8 to 11 are not used.
enum BoostTypes {
    BoostNone = 0,
    BoostBomb = 1,
    BoostFireball = 2,
    BoostSniper = 3,
    BoostMulticolor = 4,
    BoostArmageddon = 5,
    BoostSuperBomb = 6,
    BoostMagicBubbles = 7,
    BoostRainbow = 12,
    BoostDeathRow = 13,
};
