#pragma once
// The level factory: a new level object for a level number and level group. The caller owns the
// object and deletes it through the record's virtual destructor.
#include "levels/LevelTable.h"

class LevelInitializer;

class LevelCase {
public:
    static LevelCase* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();
    virtual ~LevelCase() = default;

    // The number of levels in the catalogue.
    int GetGreatestLevel() const;
    // Group 0 takes the second design of levels 1 to 100. Null for a number outside the catalogue
    // or a level whose class is not built yet.
    LevelInitializer* GetLevelByIndex(int level, int group) const;
    // Whether GetLevelByIndex would make an object, answered from the table: nothing is built.
    bool HasLevel(int level, int group) const;
    // The level classes by number (resetInstance() brings back the built-in ones).
    LevelTable& Table() { return m_table; }

private:
    LevelCase() = default;
    // The class of `level` in `group`, null when it has none.
    LevelTable::Maker MakerOf(int level, int group) const;

    LevelTable m_table;
};
