#pragma once

// Boost types; 8 to 11 are not used. The type is fixed to int so that a row a test adds may take
// any number without leaving the range of the enumeration.
enum BoostTypes : int {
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
