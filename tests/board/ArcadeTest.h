#pragma once
// Fixture for the arcade rules: the test scene as both interfaces, a level record to shape per
// test and the bomb and fireball counts.
#include <map>
#include <memory>

#include "RulesTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Boost.h"

class ArcadeTest : public RulesTest {
protected:
    void TearDown() override;

    // Made on first use, with the record as the test left it.
    ArcadeBubblesMode& arcade();
    // A new one in place of the one in use (whose actions must have played out).
    ArcadeBubblesMode& freshArcade();
    int played(const std::string& file);
    // Fills row 0 with `color` so that the ceiling holds everything below.
    void ceiling(int color);

    Boost bombs{BoostBomb, nullptr, Boost::KeyFor(BoostBomb)};
    Boost fireballs{BoostFireball, nullptr, Boost::KeyFor(BoostFireball)};
    Boost multicolours{BoostMulticolor, nullptr, Boost::KeyFor(BoostMulticolor)};
    Boost deathRows{BoostDeathRow, nullptr, Boost::KeyFor(BoostDeathRow)};
    Boost snipers{BoostSniper, nullptr, Boost::KeyFor(BoostSniper)};
    Boost armageddons{BoostArmageddon, nullptr, Boost::KeyFor(BoostArmageddon)};
    // Counts of boosts a test brings in, handed to the rules with the others when they are made.
    std::map<BoostTypes, Boost*> moreCounts;

private:
    ArcadeBubblesMode* _arcade = nullptr;
};
