#include "levels/LevelTable.h"

#include "board/LevelInitializer.h"
#include "engine/Log.h"
#include "levels/catalogue/CatalogueLevels.h"

namespace {

template <typename T>
LevelInitializer* make() {
    return new T();
}

}  // namespace

LevelTable::LevelTable() {
    // Each catalogue range adds its classes here, one line a level: SetMainDesign(n, make<Class>).
    // Levels 1-256: generated from data/levels.
    CatalogueLevels::AddTo(this);
    // Levels 257-544.
    // Levels 545-814.
    // Levels 815-1073.
    // Levels 1074-1215, and the second designs of levels 1-100 (SetSecondDesign).
    // Levels 1216-1450.
}

LevelTable::Maker LevelTable::MainDesign(int level) const {
    return level >= 1 && level <= kLevelCount ? m_main[static_cast<size_t>(level)] : nullptr;
}

LevelTable::Maker LevelTable::SecondDesign(int level) const {
    return level >= 1 && level <= kSecondDesignCount ? m_second[static_cast<size_t>(level)] : nullptr;
}

void LevelTable::SetMainDesign(int level, Maker maker) {
    if (level < 1 || level > kLevelCount) {
        engine::log(engine::LogLevel::Error, "LevelTable", "no level %d in the catalogue", level);
        return;
    }
    m_main[static_cast<size_t>(level)] = maker;
}

void LevelTable::SetSecondDesign(int level, Maker maker) {
    if (level < 1 || level > kSecondDesignCount) {
        engine::log(engine::LogLevel::Error, "LevelTable", "no second design of level %d", level);
        return;
    }
    m_second[static_cast<size_t>(level)] = maker;
}
