#pragma once
// Fixture for the arcade rules: the test scene as both interfaces, a level record to shape per
// test and the bomb and fireball counts.
#include <memory>

#include "RulesTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Boost.h"

class ArcadeTest : public RulesTest {
protected:
    void TearDown() override;

    // Made on first use, with the record as the test left it.
    ArcadeBubblesMode& arcade();
    int played(const std::string& file);
    // Fills row 0 with `color` so that the ceiling holds everything below.
    void ceiling(int color);

    Boost bombs{BoostBomb, nullptr, Boost::KeyFor(BoostBomb)};
    Boost fireballs{BoostFireball, nullptr, Boost::KeyFor(BoostFireball)};

private:
    ArcadeBubblesMode* _arcade = nullptr;
};
