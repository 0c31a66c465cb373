/*
 * Derives progress from the stored results on each call, holding only the chosen level in memory.
 * Level objects come from LevelCase, in the group that ABTests gives.
 */
#include "levels/LevelsFactory.h"

#include <algorithm>

#include "app/ABTests.h"
#include "app/FBUserDefault.h"
#include "app/Singleton.h"
#include "board/LevelInitializer.h"
#include "levels/LevelCase.h"

namespace {

// Inclusive last levels in ascending order, which the first-match search needs: 92 is world 1, 93
// is world 2, and 407 onward is world 8.
constexpr int kWorldEnds[] = {92, 123, 154, 204, 256, 311, 406};
constexpr int kLastOpenedWorldIndex = -1;

}  // namespace

LevelsFactory* LevelsFactory::getInstance() {
    return Singleton<LevelsFactory>::get([] { return new LevelsFactory(); });
}

void LevelsFactory::resetInstance() { Singleton<LevelsFactory>::reset(); }

int LevelsFactory::GetLevelWorld(int level) const {
    int world = 1;
    for (int end : kWorldEnds) {
        if (level <= end) return world;
        ++world;
    }
    return world;
}

int LevelsFactory::GetGreatestLevel() const {
    const FBUserDefault* store = FBUserDefault::getInstance();
    const int last = LevelCase::getInstance()->GetGreatestLevel();
    // Stops at the first index without stars, ignoring later results: with 0 to 4 filled and 5 at
    // -1 it returns 5, and GetCurrentLevel then gives 6.
    for (int index = 0; index <= last; ++index) {
        if (store->getLevelStars(index) == -1) return index;
    }
    return last + 1;
}

int LevelsFactory::GetCurrentLevel() const {
    const int found = m_currentLevel >= 0 ? m_currentLevel : GetGreatestLevel() + 1;
    // Caps a chosen level too; one past the last has no maker, so GetSelectedLevel returns null
    // there.
    return std::min(found, LevelCase::getInstance()->GetGreatestLevel() + 1);
}

void LevelsFactory::SetCurrentLevel(int level) { m_currentLevel = level; }

LevelInitializer* LevelsFactory::GetSelectedLevel() const { return GetLevel(GetCurrentLevel()); }

LevelInitializer* LevelsFactory::GetLevel(int level) const {
    return LevelCase::getInstance()->GetLevelByIndex(level, ABTests::getInstance()->GetLevelsTestGroup());
}

bool LevelsFactory::HasLevel(int level) const {
    return LevelCase::getInstance()->HasLevel(level, ABTests::getInstance()->GetLevelsTestGroup());
}

int LevelsFactory::GetLastOpenedWorld() const {
    FlushUserDefaults();
    FBUserDefault* store = FBUserDefault::getInstance();
    int stored = store->getLevelScore(kLastOpenedWorldIndex);
    const int world = GetLevelWorld(GetGreatestLevel());
    // The stored value is 0-based but world is 1-based: in world 3, a stored 1 is replaced by 2,
    // while 2 and 3 stand.
    if (stored == -1 || stored < world - 1 || stored > world) {
        stored = world - 1;
        store->setLevelScore(kLastOpenedWorldIndex, stored);
        FlushUserDefaults();
    }
    return stored;
}
