/*
 * Looks up a level's maker in the table and calls it, so each successful request creates a new
 * object.
 */
#include "levels/LevelCase.h"

#include "app/Singleton.h"
#include "board/LevelInitializer.h"

LevelCase* LevelCase::getInstance() {
    return Singleton<LevelCase>::get([] { return new LevelCase(); });
}

void LevelCase::resetInstance() { Singleton<LevelCase>::reset(); }

int LevelCase::GetGreatestLevel() const { return LevelTable::kLevelCount; }

LevelInitializer* LevelCase::GetLevelByIndex(int level, int group) const {
    if (level < 1 || level > LevelTable::kLevelCount) return nullptr;
    // Level 50 in group 0 uses the second design, with no fallback to the main one; level 101
    // ignores the group.
    LevelTable::Maker maker = level <= LevelTable::kSecondDesignCount && group == 0 ? m_table.SecondDesign(level)
                                                                                   : m_table.MainDesign(level);
    return maker ? maker() : nullptr;
}
