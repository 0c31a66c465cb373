#pragma once

// Rows for boosts that only a test brings in (through ExtraBoostRow): each test changes the fields it
// is about, so a new field of the table is given its plain value here once.
#include "codes/BoostTable.h"

// No lantern, not sold, the star for its button, armed at once, played as a plain shot.
inline BoostRow TestBoostRow(BoostTypes type) {
    return {type, "20_boost", kBoostNotSold, "star.png", "", "", nullptr, nullptr, nullptr, nullptr,
            BoostSlot::None, BoostArming::Instant, false, "", nullptr, BoostShot::None, BoostTake::Match,
            BoostRemoval::Combo, BoostSound::None, false, BoostDots::ShotColour, 0, nullptr, false, {}};
}

// A lantern in the bar's upper right place with death row's pictures, sold as more shots, shooting a
// bubble of the shot's colour whose taken bubbles burn and go at once.
inline BoostRow TestLanternRow(BoostTypes type) {
    BoostRow row = TestBoostRow(type);
    row.product = ProductMoreShots;
    row.button = "deathrow_empty.png";
    row.meter = "deathrow_full.png";
    row.shine = "deathrow_shine.png";
    row.lanternKey = "pressed_on_extra_lantern";
    row.panel = "boost4_panel";
    row.slot = BoostSlot::UpperRight;
    row.arming = BoostArming::Lantern;
    row.shot = BoostShot::ShotColour;
    row.removal = BoostRemoval::AllOneFigure;
    row.sound = BoostSound::CottonExplode;
    row.burns = true;
    return row;
}
