#pragma once
// The boosts, one row each: what the rules, the level's boost bar, the shop and the headless player
// read about a boost. A row's rule hooks (its shot, what the landing takes, how that goes, its
// sound, burst and aim) pick among the shots the rules know, so a new boost that plays like them is
// a new row here, not an edit in every reader.
// A type without a row (BoostNone) has no picture, no product and no place on the bar.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "codes/BoostTypes.h"
#include "codes/EAchievementType.h"
#include "codes/EPurchaseProduct.h"

// Where a boost's lantern stands on the level's boost bar, beside the cannon.
enum class BoostSlot { None, LowerLeft, LowerRight, UpperLeft, UpperRight };

// What tapping the boost's button does.
enum class BoostArming {
    Lantern,  // arms the shot; a charged lantern arms it free and stays on the bar
    Aimed,    // arms the shot from the stock and hides the bar
    Instant,  // acts at once
};

// What releasing the finger does with an armed boost.
enum class BoostShot {
    Plain,        // the plain shot: no boost is armed
    None,         // nothing: the boost is not armed in a level
    PassThrough,  // burns every bubble on its line, one after the other, until a black hole
    Sniper,       // a soap bubble flies to the bubble under the sight
    ShotColour,   // a boost bubble of the shot's colour flies from the cannon
    Multicolour,  // a boost bubble of every colour flies from the cannon
    Bomb,         // flies from the cotton as its picture and lands as the bubble of its colour
    Instant,      // armed and fired at once, on a tenth of the board; it costs no shot
};

// What a landed boost bubble takes with it.
enum class BoostTake {
    Match,         // the plain match of its colour
    Blast,         // every bubble within two cells
    Row,           // its row
    ColourGroups,  // each touching group of two or more of one plain colour
};

// How the taken bubbles go.
enum class BoostRemoval {
    Combo,          // the plain removal: combos, no score figures, one sound for the lot
    OneByOne,       // one at each step of the shot's flight, each with its score figure
    AllOneFigure,   // together, with one score figure of the whole gain on the landed bubble
    AllEachFigure,  // together, each with its score figure
};

// The sound a boost shot makes as it ends; the rules map it to its file once.
enum class BoostSound { None, CottonExplode, FireBall, MulticolourExplode, Armageddon, SuperBombExplode };

// The colour of the aim's dots while the boost is armed.
enum class BoostDots {
    ShotColour,  // the colour of the bubble about to be shot
    Fixed,       // the row's dotColour
    Rainbow,     // each dot a random plain colour
};

// The product of a boost that the store does not sell.
constexpr EPurchaseProduct kBoostNotSold = ProductExtraTime;

struct BoostRow {
    BoostTypes type;
    // The stored count's key; stored stocks rely on it.
    const char* countKey;
    // kBoostNotSold where the store does not sell it.
    EPurchaseProduct product;
    // The button of the bar and of the gift popup; "" for none.
    const char* button;
    // The lantern's full meter and its shine, for a boost with a place on the bar.
    const char* meter;
    const char* shine;
    // The frame the armed boost bubble shows, and the cannon it is shot from; null leaves them.
    const char* shotFrame;
    const char* cannon;
    // Set once the player has tapped the lit lantern, after which its hint arrow stays hidden.
    const char* lanternKey;
    // The panel of the boost shop's layout that shows this product.
    const char* panel;
    BoostSlot slot;
    BoostArming arming;
    // On the boost bar of every level.
    bool onEveryBar;
    // The boost's name in the unlock and gift popups ("" for none), and the flag the level's unlock
    // popup sets (null for none).
    const char* title;
    const char* unlockedKey;
    // The rule hooks: what the shot does, what its landing takes and how that goes, its sound, whether
    // the bubbles it takes burn, and the aim's dots (0xRRGGBB for Fixed).
    BoostShot shot;
    BoostTake take;
    BoostRemoval removal;
    BoostSound sound;
    bool burns;
    BoostDots dots;
    unsigned dotColour;
    // The sight while armed; null for the plain one.
    const char* sight;
    // The lit lantern's shine stands off its button by the bar's shine offset, placed once; otherwise
    // it stays centred on the button, following it.
    bool shineOffset;
    // The achievement published when a gift gives this boost; none for most.
    std::optional<EAchievementType> unlockAchievement;
};

namespace boost_table {
inline std::vector<BoostRow>& rows() {
    // The bar's lanterns first, in the order the headless player draws them from.
    static std::vector<BoostRow> table = {
        {BoostFireball, "2_boost", ProductFireball, "fireball_empty.png", "fireball_full.png", "fireball_shine.png",
         "fireball.png", "cannon_fireball.png", "pressed_on_fireball_lantern", "boost2_panel", BoostSlot::LowerRight,
         BoostArming::Lantern, true,
         "Dragon's fire bubble!", "FireBallUnlocked", BoostShot::PassThrough, BoostTake::Match, BoostRemoval::OneByOne,
         BoostSound::FireBall, true, BoostDots::Fixed, 0xFFB400, nullptr, false, ACH_UNLOCK_FIREBALL},
        {BoostBomb, "1_boost", ProductBomb, "bomb_empty.png", "bomb_full.png", "bomb_shine.png", "bomb.png",
         "cannon_bomb.png", "pressed_on_bomb_lantern", "boost1_panel", BoostSlot::LowerLeft, BoostArming::Lantern, true,
         "Explosive Cotton Candy!", "BombUnlocked", BoostShot::Bomb, BoostTake::Blast, BoostRemoval::AllOneFigure,
         BoostSound::CottonExplode, true, BoostDots::Fixed, 0xC9F8FF, nullptr, true, {}},
        {BoostMulticolor, "4_boost", ProductMulticolour, "rainbow_empty.png", "rainbow_full.png", "rainbow_shine.png",
         "multicolor.png", "cannon_multicolor.png", "pressed_on_multicolor_lantern", "boost3_panel",
         BoostSlot::UpperLeft, BoostArming::Lantern, false,
         "", nullptr, BoostShot::Multicolour, BoostTake::ColourGroups, BoostRemoval::Combo,
         BoostSound::MulticolourExplode, false, BoostDots::Rainbow, 0, nullptr, false, {}},
        {BoostDeathRow, "13_boost", ProductDeathRow, "deathrow_empty.png", "deathrow_full.png", "deathrow_shine.png",
         "hyper_ball.png", "cannon_multicolor.png", "pressed_on_deathrow_lantern", "boost4_panel",
         BoostSlot::UpperRight, BoostArming::Lantern, false,
         "", nullptr, BoostShot::ShotColour, BoostTake::Row, BoostRemoval::AllOneFigure, BoostSound::CottonExplode,
         true, BoostDots::Fixed, 0x70EB84, nullptr, false, {}},
        {BoostSniper, "3_boost", ProductSniper, "gamescreen_boosts_sniper.png", "", "", "none.png", "cannon_sniper.png",
         nullptr, nullptr, BoostSlot::None, BoostArming::Aimed, false,
         "Super soap bubble!", nullptr, BoostShot::Sniper, BoostTake::Match, BoostRemoval::Combo, BoostSound::None,
         false, BoostDots::ShotColour, 0, "eyesight_sniper.png", false, ACH_UNLOCK_SNIPER},
        {BoostSuperBomb, "6_boost", kBoostNotSold, "boost_bomb.png", "", "", "bomb.png", "cannon_bomb.png", nullptr,
         nullptr, BoostSlot::None, BoostArming::Aimed, false,
         "", nullptr, BoostShot::Bomb, BoostTake::Blast, BoostRemoval::AllOneFigure, BoostSound::SuperBombExplode,
         true, BoostDots::ShotColour, 0, nullptr, false, {}},
        {BoostArmageddon, "5_boost", kBoostNotSold, "star.png", "", "", nullptr, nullptr, nullptr, nullptr,
         BoostSlot::None, BoostArming::Instant, false,
         "", nullptr, BoostShot::Instant, BoostTake::Match, BoostRemoval::AllEachFigure, BoostSound::Armageddon, true,
         BoostDots::ShotColour, 0, nullptr, false, {}},
        {BoostMagicBubbles, "7_boost", ProductMagicBubbles, "", "", "", nullptr, nullptr, nullptr, nullptr,
         BoostSlot::None, BoostArming::Instant, false,
         "Magic Rovudiv!", nullptr, BoostShot::None, BoostTake::Match, BoostRemoval::Combo, BoostSound::None, false,
         BoostDots::ShotColour, 0, nullptr, false, ACH_UNLOCK_MAGIC_BUBBLE},
        {BoostRainbow, "12_boost", kBoostNotSold, "rainbow_empty.png", "", "", nullptr, nullptr, nullptr, nullptr,
         BoostSlot::None, BoostArming::Instant, false,
         "Rainbow Rovudiv!", nullptr, BoostShot::None, BoostTake::Match, BoostRemoval::Combo, BoostSound::None, false,
         BoostDots::ShotColour, 0, nullptr, false, ACH_UNLOCK_RAINBOW_BUBBLE},
    };
    return table;
}
}  // namespace boost_table

// Every boost's row.
inline const std::vector<BoostRow>& BoostRows() { return boost_table::rows(); }

// The row of `type`, or null for a type without one.
inline const BoostRow* FindBoostRow(BoostTypes type) {
    const std::vector<BoostRow>& rows = BoostRows();
    auto it = std::find_if(rows.begin(), rows.end(), [type](const BoostRow& row) { return row.type == type; });
    return it == rows.end() ? nullptr : &*it;
}

// The row of `type`, or for a type without one (no boost armed) a row of the plain shot's rules.
inline const BoostRow& BoostRowOrPlain(BoostTypes type) {
    static const BoostRow plain{};
    const BoostRow* row = FindBoostRow(type);
    return row ? *row : plain;
}

// The boost's button picture, which the level's boost bar and the map's gift popup show; "" for
// a type without one.
inline const char* BoostImage(BoostTypes type) {
    const BoostRow* row = FindBoostRow(type);
    return row ? row->button : "";
}

// A row added for as long as this lives, for a boost that a test brings in; it goes on removal.
class ExtraBoostRow {
public:
    explicit ExtraBoostRow(const BoostRow& row) : m_type(row.type) { boost_table::rows().push_back(row); }
    ~ExtraBoostRow() {
        auto& rows = boost_table::rows();
        rows.erase(std::remove_if(rows.begin(), rows.end(), [this](const BoostRow& r) { return r.type == m_type; }),
                   rows.end());
    }
    ExtraBoostRow(const ExtraBoostRow&) = delete;
    ExtraBoostRow& operator=(const ExtraBoostRow&) = delete;

private:
    BoostTypes m_type;
};
