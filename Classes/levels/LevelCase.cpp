/*
 * Turns a level number and group into a new level object. MakerOf picks the maker, and both
 * building and the existence check go through it, so they agree.
 */
#include "levels/LevelCase.h"

#include "app/Singleton.h"
#include "board/LevelInitializer.h"

LevelCase* LevelCase::getInstance() {
    return Singleton<LevelCase>::get([] { return new LevelCase(); });
}

void LevelCase::resetInstance() { Singleton<LevelCase>::reset(); }

int LevelCase::GetGreatestLevel() const { return LevelTable::kLevelCount; }

LevelTable::Maker LevelCase::MakerOf(int level, int group) const {
    if (level < 1 || level > LevelTable::kLevelCount) return nullptr;
    // An empty second design gives null with no fallback to the main one: in group 0, level 100
    // reads the second table and level 101 the main.
    return level <= LevelTable::kSecondDesignCount && group == 0 ? m_table.SecondDesign(level) : m_table.MainDesign(level);
}

LevelInitializer* LevelCase::GetLevelByIndex(int level, int group) const {
    LevelTable::Maker maker = MakerOf(level, group);
    return maker ? maker() : nullptr;
}

bool LevelCase::HasLevel(int level, int group) const { return MakerOf(level, group) != nullptr; }
