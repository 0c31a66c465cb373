#pragma once
// The level factory: a new level object for a level number and level group. The caller owns the
// object and deletes it through the record's virtual destructor.
class LevelInitializer;

class LevelCase {
public:
    static LevelCase* getInstance();
    virtual ~LevelCase() = default;

    // The number of levels in the catalogue.
    int GetGreatestLevel() const;
    // Group 0 takes the second design of levels 1 to 100. Null for a number outside the catalogue
    // or a level whose class is not built yet.
    LevelInitializer* GetLevelByIndex(int level, int group) const;

private:
    LevelCase() = default;
};
