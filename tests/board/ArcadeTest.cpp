/*
 * Builds the arcade mode lazily, so a test can first shape the level record and boost counts;
 * later calls return that same mode until freshArcade or TearDown clears the pointer.
 */
#include "ArcadeTest.h"

#include <algorithm>

#include "codes/GridMeasures.h"
#include "engine/AudioEngine.h"
#include "engine/RefPtr.h"

void ArcadeTest::TearDown() {
    _arcade = nullptr;
    moreCounts.clear();
    RulesTest::TearDown();
}

ArcadeBubblesMode& ArcadeTest::arcade() {
    if (!_arcade) {
        std::map<BoostTypes, Boost*> counts = {{BoostBomb, &bombs},         {BoostFireball, &fireballs},
                                               {BoostMulticolor, &multicolours}, {BoostDeathRow, &deathRows},
                                               {BoostSniper, &snipers},     {BoostArmageddon, &armageddons}};
        // insert keeps entries already present, so a key such as BoostBomb in moreCounts does not
        // replace the fixture's own counter.
        counts.insert(moreCounts.begin(), moreCounts.end());
        const auto made =
            engine::RefPtr<ArcadeBubblesMode>::adopt(new ArcadeBubblesMode(&scene(), &scene(), &level, counts));
        // A raw pointer that holds no reference: made gives its own up when this block ends.
        _arcade = made.get();
        setMode(_arcade);
    }
    return *_arcade;
}

ArcadeBubblesMode& ArcadeTest::freshArcade() {
    _arcade = nullptr;
    return arcade();
}

int ArcadeTest::played(const std::string& file) {
    const auto effects = engine::AudioEngine::getInstance()->effectsPlayed();
    return static_cast<int>(std::count(effects.begin(), effects.end(), file));
}

void ArcadeTest::ceiling(int color) {
    for (int c = 0; c < kBoardColumns; ++c) put(0, c, color);
}
