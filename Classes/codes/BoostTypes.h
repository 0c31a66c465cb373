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

// The boost's button picture, which the level's boost bar and the map's gift popup show; "" for
// a type without one.
inline const char* BoostImage(BoostTypes type) {
    switch (type) {
        case BoostBomb: return "bomb_empty.png";
        case BoostFireball: return "fireball_empty.png";
        case BoostSniper: return "gamescreen_boosts_sniper.png";
        case BoostMulticolor: return "rainbow_empty.png";
        case BoostArmageddon: return "star.png";
        case BoostSuperBomb: return "boost_bomb.png";
        case BoostRainbow: return "rainbow_empty.png";
        case BoostDeathRow: return "deathrow_empty.png";
        default: return "";
    }
}
