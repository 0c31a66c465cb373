#pragma once
// Progression: the greatest level, the current level and its level object, the world of a level
// number and the last opened world, all worked out from the per-user level results.
class LevelInitializer;

class LevelsFactory {
public:
    static constexpr int kNoLevel = -1;

    static LevelsFactory* getInstance();
    static void resetInstance();
    virtual ~LevelsFactory() = default;

    // Worlds end after levels 92, 123, 154, 204, 256, 311 and 406.
    int GetLevelWorld(int level) const;
    // Levels finished in a row from the first; 1,451 when all are.
    int GetGreatestLevel() const;
    // The chosen level, else the first unfinished one; 1,451 once past the last.
    int GetCurrentLevel() const;
    void SetCurrentLevel(int level);
    // A new object of the current level (owned by the caller); null when there is none.
    LevelInitializer* GetSelectedLevel() const;
    // The same for a level by number, in the player's level group.
    LevelInitializer* GetLevel(int level) const;
    // Whether GetLevel would give an object; none is made.
    bool HasLevel(int level) const;
    // 0-based: the world of the last finished level or the one after it; else snapped back.
    int GetLastOpenedWorld() const;

private:
    LevelsFactory() = default;

    int m_currentLevel = kNoLevel;
};
