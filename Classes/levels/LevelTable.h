#pragma once
// The level classes of the catalogue by level number: the main designs of levels 1 to 1,450 and
// the second designs of levels 1 to 100. A level whose class is not built has no entry. The level
// factory (LevelCase) holds the one table; tests enter classes of their own through it.
#include <array>

class LevelInitializer;

class LevelTable {
public:
    using Maker = LevelInitializer* (*)();
    static constexpr int kLevelCount = 1450;
    static constexpr int kSecondDesignCount = 100;

    // Every built-in level class entered.
    LevelTable();

    // Null when the level has no built class.
    Maker MainDesign(int level) const;
    Maker SecondDesign(int level) const;
    // Out-of-range levels are refused (logged).
    void SetMainDesign(int level, Maker maker);
    void SetSecondDesign(int level, Maker maker);

private:
    std::array<Maker, kLevelCount + 1> m_main{};
    std::array<Maker, kSecondDesignCount + 1> m_second{};
};
