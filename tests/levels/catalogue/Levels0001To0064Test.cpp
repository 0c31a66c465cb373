/*
 * Pins the figures of catalogue levels 1 to 64, so that a change to a level's design shows up as a
 * failing number. Each test reads the levels' facts through the range of the fixture: some check a
 * rule on every level, others compare totals, histograms and lists of level numbers, and the last
 * ones look at single levels cell by cell. Many figures are tied together, so a deliberate change
 * to one level usually needs edits in several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CatalogueRangeTest.h"

namespace {

// GoogleTest makes a new fixture object for each TEST_F, so no test may count on what another one
// did.
class Levels0001To0064Test : public CatalogueRangeTest {
protected:
    Levels0001To0064Test() : CatalogueRangeTest(1, 64) {}
};

TEST_F(Levels0001To0064Test, EveryLevelIsBuilt) {
    // Default LevelFacts have 0 rows, which is also what LevelFacts::of returns when the factory
    // gives no RandomLevelInitializer; a real level has at least one.
    for (const LevelFacts& f : range->levels()) EXPECT_GT(f.rows, 0) << "level " << f.level << " has no class";
}

TEST_F(Levels0001To0064Test, HeaderValuesSharedByEveryLevel) {
    for (const LevelFacts& f : range->levels()) {
        // Adds the level number to each failure in the loop body; the EXPECT checks do not stop
        // the loop, so one run lists every level that differs.
        SCOPED_TRACE("level " + std::to_string(f.level));
        EXPECT_EQ(f.limitType, 0) << "limit type";
        EXPECT_EQ(f.timeLimit, 0) << "time limit";
        EXPECT_EQ(f.goalType, 1) << "goal type";
        EXPECT_EQ(f.reach, 0) << "reach score";
        EXPECT_EQ(f.targetColor, 0) << "target colour";
        // Pop and fall are the getter values divided by 10, so 1 and 10 here stand for scores of
        // 10 and 100.
        EXPECT_EQ(f.pop, 1) << "raw score per pop";
        EXPECT_EQ(f.fall, 10) << "raw score per fall";
        EXPECT_EQ(f.snow, 0) << "snow percentage";
        EXPECT_FALSE(f.flagA) << "first flag";
        EXPECT_FALSE(f.flagB) << "second flag";
        EXPECT_EQ(f.aux1, 0) << "first kept integer";
        EXPECT_EQ(f.aux2, 0) << "second kept integer";
        EXPECT_EQ(f.candy, 0) << "candy percentage";
        EXPECT_EQ(f.gravity, 0) << "gravity percentage";
        EXPECT_EQ(f.lanterns, 0u) << "lanterns";
        EXPECT_TRUE(f.seeds.empty()) << "spreading seeds";
        EXPECT_TRUE(f.turns.empty()) << "countdown bubbles";
    }
}

TEST_F(Levels0001To0064Test, RowsAndShots) {
    // The counts add up to 64, one for each level, so no level has a row count outside this list.
    // Moving a level from 15 to 16 rows changes two entries.
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.rows; }),
              (Counts{{11, 1}, {13, 1}, {14, 5}, {15, 13}, {16, 16}, {17, 5}, {18, 10}, {19, 3}, {20, 8}, {21, 1}, {24, 1}}))
        << "rows";
    // The histogram fixes how many levels have a value, these lists fix which ones: two levels
    // that swapped their row counts would pass the histogram and fail here.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.rows == 11; }), Levels{21}) << "11 rows";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.rows == 13; }), Levels{3}) << "13 rows";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.rows == 21; }), Levels{56}) << "21 rows";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.rows == 24; }), Levels{32}) << "24 rows";
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.shots; }),
              (Counts{{20, 1}, {35, 34}, {40, 20}, {45, 5}, {50, 4}}))
        << "shots";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.shots == 20; }), Levels{3}) << "20 shots";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.shots == 45; }), (Levels{13, 49, 57, 58, 64})) << "45 shots";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.shots == 50; }), (Levels{5, 55, 62, 63})) << "50 shots";
}

TEST_F(Levels0001To0064Test, ColourListsKeepTheFixedOrder) {
    std::set<int> seen;
    for (const LevelFacts& f : range->levels()) {
        // The expected list takes each index of the fixed order once if the level has it, so a
        // repeat, a swap or an index outside that order makes the lists differ. Level 20 lists 0,
        // 4, 2, 1, 5, 3; level 3 lists 4, 2, 5, the same order with gaps.
        std::vector<int> expected;
        for (int index : kFixedOrder) {
            if (std::count(f.colors.begin(), f.colors.end(), index)) expected.push_back(index);
        }
        EXPECT_EQ(f.colors, expected) << "level " << f.level << ": colour list order or repeats";
        seen.insert(f.colors.begin(), f.colors.end());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5})) << "every colour index occurs";
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return static_cast<int>(f.colors.size()); }),
              (Counts{{2, 3}, {3, 40}, {4, 15}, {5, 3}, {6, 3}}))
        << "colours in the list";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.colors.size() == 2; }), (Levels{27, 28, 58})) << "2 colours";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.colors.size() == 5; }), (Levels{37, 39, 56})) << "5 colours";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.colors.size() == 6; }), (Levels{20, 42, 64})) << "6 colours";
    // A slot code is the colour index plus 1. Level 3 lists 4, 2, 5 and places code 2, which is
    // index 1 and not listed, so it counts; level 1 lists 0, 4, 3 and places codes 1, 4 and 5,
    // which are all listed, so it does not.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.layoutSlotOutsideList(); }).size(), 43u)
        << "levels placing a layout colour that the list lacks";
}

TEST_F(Levels0001To0064Test, Percentages) {
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.twoColor; }),
              (Counts{{0, 4}, {30, 10}, {40, 5}, {50, 19}, {60, 9}, {70, 1}, {80, 1}, {100, 15}}))
        << "two-colour percentage";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.twoColor == 0; }), (Levels{1, 22, 46, 58})) << "no two-colour";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.twoColor == 70; }), Levels{8}) << "70 % two-colour";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.twoColor == 80; }), Levels{18}) << "80 % two-colour";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.slime == 20; }),
              (Levels{44, 45, 46, 47, 51, 52, 54, 57, 61, 63}))
        << "20 % slime";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.slime == 10; }), Levels{53}) << "10 % slime";
    // Closes the list: with ten levels at 20 and one at 10, the other 53 must have no slime.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.slime != 0 && f.slime != 10 && f.slime != 20; }), Levels{})
        << "other slime percentages";
}

TEST_F(Levels0001To0064Test, StarThresholds) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // Integer division, rounding down: level 1 has 853 / 4 = 213 and level 3 has 766 / 4 =
        // 191.
        EXPECT_EQ(f.star1, f.star2 / 4) << "star 1 is star 2 / 4";
        EXPECT_TRUE(thresholdsFromOneFigure(f)) << "stars 2 and 3 from one figure T";
        // For level 1, 0.7 x 1219 is 853.3 against a star 2 of 853, an offset of 0.3. The 1e-9
        // allows for floating-point rounding at exactly 0.8.
        EXPECT_LE(secondThresholdOffset(f), 0.8 + 1e-9) << "star 2 within 0.8 of 0.7 x star 3";
        EXPECT_TRUE(f.star1 < f.star2 && f.star2 < f.star3) << "thresholds rise";
        EXPECT_GE(f.star1, 81) << "lowest raw threshold";
        EXPECT_LE(f.star3, 2966) << "highest raw threshold";
    }
    // The same tolerance taken the other way, so that levels exactly at the bound are found;
    // together with the check above it shows that 0.8 is reached and not just a loose limit.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return secondThresholdOffset(f) > 0.8 - 1e-9; }),
              (Levels{11, 24, 31, 59}))
        << "levels at the 0.8 bound";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.star1 == 81 && f.star2 == 327 && f.star3 == 467; }),
              (Levels{35, 41, 43, 44, 54, 61, 62}))
        << "the lowest triple";
    // The condition amounts to star3 < 467; an empty result makes 467 the lowest third threshold
    // of the range.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.star3 <= 467 && f.star3 != 467; }), Levels{})
        << "nothing below the lowest triple";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.star3 == 2966; }), Levels{36}) << "the highest star 3";
}

TEST_F(Levels0001To0064Test, ExplicitCells) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // Each naming call adds to cellCalls, but the map holds a position once, so a repeated
        // cell makes the calls exceed the cells.
        EXPECT_EQ(f.cellCalls, f.explicitCells()) << "a cell named twice";
        EXPECT_TRUE(f.cellsInOrder) << "cells row by row";
        // Only named cells are in this map; cells left to chance are absent and so escape the
        // range and code checks.
        for (const auto& [cell, code] : f.cells) {
            EXPECT_TRUE(cell.first >= 0 && cell.first < f.rows && cell.second >= 0 && cell.second < 11)
                << "cell outside the rows: " << cell.first << "," << cell.second;
            EXPECT_TRUE(code >= 0 && code <= 7) << "code " << code;
        }
        EXPECT_TRUE(f.everyBubbleHangs()) << "a bubble hangs from nothing";
    }
    const auto explicitCells = [](const LevelFacts& f) { return f.explicitCells(); };
    EXPECT_EQ(range->sum(explicitCells), 6104) << "explicit cells in all";
    // This line and the next work as a pair: level 16 alone has 42 named cells and no level has
    // fewer, so 42 is the minimum.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.explicitCells() == 42; }), Levels{16}) << "fewest explicit";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.explicitCells() < 42; }), Levels{}) << "under 42 explicit";
    // Both levels have 18 rows, and 18 x 11 = 198 is every cell, which is why they also appear in
    // the list below.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.explicitCells() >= 198; }), (Levels{42, 46})) << "most explicit";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.namesEveryCell(); }), (Levels{1, 4, 31, 42, 46, 53, 58}))
        << "levels naming every cell";
    // The lists use <= and >=, so a new extreme elsewhere in the range would show up too; the
    // exact values of levels 53 and 32 follow. Level 46 comes close to the minimum with 198 - 113
    // = 85 filled cells.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.filled() <= 82; }), Levels{53}) << "fewest filled cells";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.filled() >= 264; }), Levels{32}) << "most filled cells";
    EXPECT_EQ(at(53).filled(), 82) << "level 53 filled cells";
    // Level 32 has 24 rows, and 24 x 11 = 264, so it keeps no cell empty.
    EXPECT_EQ(at(32).filled(), 264) << "level 32 filled cells";
}

TEST_F(Levels0001To0064Test, KeptEmptyAndDarkCells) {
    const auto empties = [](const LevelFacts& f) { return f.count(0); };
    const auto darks = [](const LevelFacts& f) { return f.count(7); };
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.count(0) > 0; }).size(), 27u) << "levels with code 0";
    EXPECT_EQ(range->sum(empties), 919) << "code 0 cells";
    // The threshold is the maximum itself: the list shows that no other level reaches 113, and the
    // next line that level 46 does not exceed it.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.count(0) >= 113; }), Levels{46}) << "most code 0";
    EXPECT_EQ(at(46).count(0), 113) << "level 46 code 0";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.count(7) > 0; }).size(), 53u) << "levels with dark cells";
    EXPECT_EQ(range->sum(darks), 752) << "dark cells";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.count(7) >= 45; }), Levels{56}) << "most dark cells";
    EXPECT_EQ(at(56).count(7), 45) << "level 56 dark cells";
}

TEST_F(Levels0001To0064Test, Ice) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // rowMajor compares strictly, so a repeated cell fails here as well; the set below tells
        // which entry repeats.
        EXPECT_TRUE(LevelFacts::rowMajor(f.ice)) << "ice row by row";
        std::set<std::pair<int, int>> cells;
        for (const LevelFacts::Overlay& ice : f.ice) {
            EXPECT_EQ(ice.value, 1) << "ice layers";
            EXPECT_TRUE(cells.insert({ice.row, ice.col}).second) << "ice named twice";
            // codeAt is a lookup that gives -1 for any position not named, so it can run before
            // the bounds check.
            const int code = f.codeAt(ice.row, ice.col);
            EXPECT_TRUE(ice.row < f.rows && ice.col < 11) << "ice outside the rows";
            // Level 17 puts its ice on cells the layout leaves to chance, so no code is found
            // there; elsewhere ice must lie on a named colour slot.
            if (f.level == 17) {
                EXPECT_EQ(code, -1) << "level 17's ice lies on a random cell";
            } else {
                EXPECT_TRUE(code >= 1 && code <= 6) << "ice on code " << code;
            }
        }
    }
    const auto ice = [](const LevelFacts& f) { return static_cast<int>(f.ice.size()); };
    EXPECT_EQ(range->sum(ice), 665) << "ice cells";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return !f.ice.empty(); }).size(), 29u) << "levels with ice";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return !f.ice.empty() && f.ice.size() <= 7; }), Levels{22})
        << "least ice";
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.ice.size() >= 61; }), Levels{13}) << "most ice";
    EXPECT_EQ(at(22).ice.size(), 7u) << "level 22 ice";
    EXPECT_EQ(at(17).ice.size(), 16u) << "level 17 ice";
}

TEST_F(Levels0001To0064Test, FirstLevelOfEachFeature) {
    // Several of these repeat the head of a list in the tests above (20, 27 and 37 for the colour
    // counts, 44 for slime), so both places change together when a feature moves to an earlier
    // level.
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.explicitCells() > 0; }), 1) << "explicit layout";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(0) > 0; }), 1) << "kept-empty cells";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.twoColor > 0; }), 2) << "two-colour bubbles";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(7) > 0; }), 3) << "dark bubbles";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return !f.ice.empty(); }), 13) << "ice";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.colors.size() == 6; }), 20) << "six colours";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.colors.size() == 2; }), 27) << "two colours";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.colors.size() == 5; }), 37) << "five colours";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.slime > 0; }), 44) << "slime";
}

// The figures expected of one level. `stars` are raw thresholds, `codes` maps a layout code to its
// number of cells, and those numbers must add up to explicitCells: for level 3, 23 + 34 + 11 = 68.
struct Telling {
    int level;
    int rows;
    int shots;
    int stars[3];
    int twoColor;
    int slime;
    std::vector<int> colors;
    int explicitCells;
    Counts codes;
    int ice;
};

TEST_F(Levels0001To0064Test, TellingLevels) {
    const Telling table[] = {
        {1, 15, 40, {213, 853, 1219}, 0, 0, {0, 4, 3}, 165, {{0, 63}, {1, 36}, {4, 43}, {5, 23}}, 0},
        {3, 13, 20, {191, 766, 1095}, 100, 0, {4, 2, 5}, 68, {{0, 23}, {2, 34}, {7, 11}}, 0},
        {13, 20, 45, {478, 1912, 2731}, 100, 0, {4, 2, 5, 3}, 127, {{0, 49}, {3, 61}, {7, 17}}, 61},
        {20, 15, 35, {165, 660, 943}, 100, 0, {0, 4, 2, 1, 5, 3}, 79,
         {{0, 13}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 34}, {7, 7}}, 59},
        {44, 20, 40, {81, 327, 467}, 50, 20, {0, 1, 5}, 90, {{0, 1}, {4, 69}, {7, 20}}, 0},
    };
    for (const Telling& t : table) {
        const LevelFacts& f = at(t.level);
        SCOPED_TRACE("level " + std::to_string(t.level));
        EXPECT_EQ(f.rows, t.rows) << "rows";
        EXPECT_EQ(f.shots, t.shots) << "shots";
        EXPECT_EQ(f.star1, t.stars[0]) << "star 1";
        EXPECT_EQ(f.star2, t.stars[1]) << "star 2";
        EXPECT_EQ(f.star3, t.stars[2]) << "star 3";
        EXPECT_EQ(f.twoColor, t.twoColor) << "two-colour percentage";
        EXPECT_EQ(f.slime, t.slime) << "slime percentage";
        EXPECT_EQ(f.colors, t.colors) << "colour list";
        EXPECT_EQ(f.explicitCells(), t.explicitCells) << "explicit cells";
        // Only codes that occur get an entry, so the comparison fails for a code the table does
        // not list as well as for a wrong count.
        Counts codes;
        for (const auto& [cell, code] : f.cells) ++codes[code];
        EXPECT_EQ(codes, t.codes) << "explicit cells by code";
        EXPECT_EQ(static_cast<int>(f.ice.size()), t.ice) << "ice cells";
    }
}

TEST_F(Levels0001To0064Test, NamedFactsOfTellingLevels) {
    const LevelFacts& l13 = at(13);
    for (int col = 0; col < 11; ++col) {
        // Compares two truth values, so it demands a dark cell in nine columns and also forbids
        // one in columns 4 and 10. Row 19 is the last of the level's 20 rows.
        EXPECT_EQ(l13.codeAt(19, col) == 7, col != 4 && col != 10) << "level 13: dark bottom row at column " << col;
    }
    std::set<std::pair<int, int>> ice13, colour13;
    for (const auto& ice : l13.ice) ice13.insert({ice.row, ice.col});
    for (const auto& [cell, code] : l13.cells) {
        if (code == 3) colour13.insert(cell);
    }
    // Equal sets work both ways: no ice off colour 3 and no cell of colour 3 without ice. Both
    // have 61 cells, as in the table of telling levels.
    EXPECT_EQ(ice13, colour13) << "level 13: ice on every cell of colour 3";

    const LevelFacts& l20 = at(20);
    // The two arrays run in step: column 8 holds code 5 and column 10 code 4. Five columns over
    // five rows give the 25 cells of codes 1 to 5 in the table, five of each.
    const int columns[] = {0, 2, 5, 8, 10};
    const int slots[] = {1, 2, 3, 5, 4};
    for (int row = 10; row <= 14; ++row) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(l20.codeAt(row, columns[i]), slots[i]) << "level 20: column " << columns[i] << " row " << row;
        }
    }
    std::set<std::pair<int, int>> ice20, colour20;
    for (const auto& ice : l20.ice) ice20.insert({ice.row, ice.col});
    for (const auto& [cell, code] : l20.cells) {
        if (code >= 1 && code <= 6) colour20.insert(cell);
        if (code == 6 || code == 7) {
            EXPECT_LE(cell.first, 8) << "level 20: figure of colour 6 and dark in rows 0-8";
        }
    }
    // The 25 cells of the columns and the 34 of colour 6 make the 59 ice cells of the table; the
    // dark cells have none.
    EXPECT_EQ(ice20, colour20) << "level 20: ice on every coloured explicit cell";

    const LevelFacts& l44 = at(44);
    // The last two of 20 rows are dark but for column 5, ten cells each, which accounts for all 20
    // dark cells of the level.
    for (int row : {18, 19}) {
        for (int col = 0; col < 11; ++col) {
            EXPECT_EQ(l44.codeAt(row, col), col == 5 ? 4 : 7) << "level 44: row " << row << " column " << col;
        }
    }
}

// Levels 1-25 share values with the second design of the same numbers.
TEST_F(Levels0001To0064Test, ValuesSharedWithTheSecondDesign) {
    // Values both designs have in common, checked here against the main design only. Each row
    // gives rows, colours and two-colour percentage; star 1 is compared only when it is not 0.
    struct Shared {
        int level;
        int rows;
        std::vector<int> colors;
        int twoColor;
        int star1;  // 0: not shared
    };
    const Shared shared[] = {
        {3, 13, {4, 2, 5}, 100, 191},   {5, 14, {0, 4, 3}, 100, 133},   {7, 16, {0, 2, 5, 3}, 100, 195},
        {8, 16, {4, 2, 1}, 70, 175},    {10, 20, {0, 4, 2}, 60, 222},   {11, 18, {4, 2, 1}, 30, 0},
        {14, 16, {0, 4, 1, 3}, 100, 0}, {17, 14, {4, 2, 1, 3}, 100, 162}, {19, 14, {1, 5, 3}, 30, 0},
        {20, 15, {0, 4, 2, 1, 5, 3}, 100, 165}, {25, 15, {0, 2, 3}, 50, 124},
        {28, 16, {0, 4}, 50, 149},      {29, 18, {0, 2, 1, 3}, 40, 0},  {32, 24, {0, 2, 1, 5}, 100, 0},
        {33, 16, {4, 2, 3}, 40, 0},     {36, 15, {4, 2, 3}, 60, 0},     {38, 20, {4, 2, 5}, 50, 0},
        {39, 17, {4, 2, 1, 5, 3}, 50, 0}, {41, 16, {0, 4, 2}, 50, 0},   {42, 18, {0, 4, 2, 1, 5, 3}, 30, 0},
        {45, 17, {0, 2, 3}, 30, 223},   {46, 18, {4, 2, 1, 5}, 0, 0},   {50, 18, {4, 2, 1, 5}, 60, 237},
    };
    for (const Shared& s : shared) {
        const LevelFacts& f = at(s.level);
        SCOPED_TRACE("level " + std::to_string(s.level));
        EXPECT_EQ(f.rows, s.rows) << "rows";
        EXPECT_EQ(f.colors, s.colors) << "colour list";
        EXPECT_EQ(f.twoColor, s.twoColor) << "two-colour percentage";
        if (s.star1) {
            EXPECT_EQ(f.star1, s.star1) << "star 1";
        }
    }
    // Shared in part: two-colour and slime without the rows, or rows and two-colour without the list.
    for (int level : {26, 48}) EXPECT_EQ(at(level).twoColor, level == 26 ? 40 : 100) << "level " << level;
    EXPECT_EQ(at(26).colors, (std::vector<int>{4, 1, 3})) << "level 26 colour list";
    EXPECT_EQ(at(48).colors, (std::vector<int>{2, 1, 5})) << "level 48 colour list";
    for (int level : {35, 43}) {
        EXPECT_EQ(at(level).rows, level == 35 ? 19 : 15) << "level " << level << " rows";
        EXPECT_EQ(at(level).twoColor, level == 35 ? 100 : 30) << "level " << level << " two-colour";
    }
    for (int level : {26, 28, 29, 32, 33, 35, 36, 38, 39, 41, 42, 43, 50}) {
        EXPECT_EQ(at(level).slime, 0) << "level " << level << " slime";
    }
    EXPECT_EQ(at(35).star1, 81) << "level 35 star 1";
    const std::pair<int, int> firstThresholds[] = {{51, 195}, {56, 263}, {59, 175}, {60, 140}};
    for (const auto& [level, star1] : firstThresholds) EXPECT_EQ(at(level).star1, star1) << "level " << level;
    const LevelFacts& l22 = at(22);
    EXPECT_EQ(std::vector<int>({l22.star1, l22.star2, l22.star3}), std::vector<int>({206, 826, 1181})) << "level 22 stars";
    const LevelFacts& l23 = at(23);
    // The numbers go into one vector in the order of the message, so a failure prints all six side
    // by side.
    EXPECT_EQ(std::vector<int>({l23.rows, l23.shots, l23.twoColor, l23.star1, l23.star2, l23.star3}),
              std::vector<int>({16, 35, 60, 294, 1178, 1683}))
        << "level 23 rows, shots, two-colour and stars";
    // No level has 12 rows according to the histogram, so these six have 13 or 14; levels 3, 5, 17
    // and 19 of the table above are four of them.
    EXPECT_EQ(range->where([](const LevelFacts& f) { return f.level <= 25 && f.rows >= 12 && f.rows <= 14; }).size(), 6u)
        << "levels 1-25 with 12 to 14 rows";
    // The second design's third thresholds; it asks for more than these levels in 14, fewer in 10.
    const int secondStar3[] = {1683, 500, 850, 1000, 1000, 1000, 1000, 1200, 1100, 2200, 3300, 1100, 500,
                               2000, 850,  1400, 1500, 700, 1700, 1400, 500, 1181, 1800, 1000, 750};
    // Level 1 counts as more (1683 against 1219) and level 3 as fewer (850 against 1095). The two
    // totals make 24 of 25 levels, because level 22 has 1181 in both designs and adds to neither.
    int more = 0, fewer = 0;
    for (int level = 1; level <= 25; ++level) {
        // The array starts at level 1, hence the - 1; it must keep 25 entries for the loop to stay
        // inside it.
        const int other = secondStar3[level - 1];
        more += other > at(level).star3 ? 1 : 0;
        fewer += other < at(level).star3 ? 1 : 0;
    }
    EXPECT_EQ(more, 14) << "second design asks for more";
    EXPECT_EQ(fewer, 10) << "second design asks for fewer";
}

}  // namespace
