#include "levels/LevelCase.h"

#include "board/LevelInitializer.h"
#include "levels/LevelTable.h"

LevelCase* LevelCase::getInstance() {
    static LevelCase* instance = new LevelCase();
    return instance;
}

int LevelCase::GetGreatestLevel() const { return LevelTable::kLevelCount; }

LevelInitializer* LevelCase::GetLevelByIndex(int level, int group) const {
    if (level < 1 || level > LevelTable::kLevelCount) return nullptr;
    const LevelTable* table = LevelTable::getInstance();
    LevelTable::Maker maker =
        level <= LevelTable::kSecondDesignCount && group == 0 ? table->SecondDesign(level) : table->MainDesign(level);
    return maker ? maker() : nullptr;
}
