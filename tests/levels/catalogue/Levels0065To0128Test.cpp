/*
 * Checks the contents of levels 65 to 128 against fixed expected numbers, so that a change to a
 * single level shows up as a failed expectation. The fixture hands its bounds to the base class,
 * and the tests then read LevelFacts records through range, at() and where(). Some tests state
 * rules that hold for each level; others pin the full distribution of a value and name the levels
 * holding its rare values. The last tests compare a few chosen levels field by field and cell by
 * cell. No test uses a result of another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CatalogueRangeTest.h"

namespace {

class Levels0065To0128Test : public CatalogueRangeTest {
protected:
    // Both bounds are inclusive, giving 64 levels. The histograms over one value per level below
    // must therefore add up to 64, which is a quick check when their numbers are edited.
    Levels0065To0128Test() : CatalogueRangeTest(65, 128) {}
};

// Expands inclusive pairs into a flat list, so {{93, 94}, {101, 101}} becomes 93, 94, 101. A
// single level is written as a pair with equal ends, and a pair whose first number is the larger
// adds nothing. Nothing is sorted or merged, so the pairs must follow the order in which where()
// reports levels.
Levels span(std::initializer_list<std::pair<int, int>> parts) {
    Levels out;
    for (const auto& [a, b] : parts) {
        for (int n = a; n <= b; ++n) out.push_back(n);
    }
    return out;
}

// Holds the values that do not vary within this range. The expectations are non-fatal, so one run
// reports each deviating level and field, with the trace supplying the level number.
TEST_F(Levels0065To0128Test, SharedValues) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        EXPECT_GT(f.rows, 0) << "built";
        EXPECT_EQ(f.limitType, 0) << "limit type";
        EXPECT_EQ(f.goalType, 1) << "goal type";
        EXPECT_EQ(f.timeLimit, 0) << "time limit";
        EXPECT_EQ(f.targetColor, 0) << "target colour";
        EXPECT_EQ(f.reach, 0) << "reach score";
        EXPECT_EQ(f.aux1, 0) << "first kept integer";
        EXPECT_EQ(f.aux2, 0) << "second kept integer";
        EXPECT_EQ(f.snow, 0) << "snow";
        EXPECT_EQ(f.pop, 1) << "raw score per pop";
        EXPECT_EQ(f.lanterns, 0u) << "lanterns";
        EXPECT_TRUE(f.turns.empty()) << "countdown bubbles";
        // The loops over ice and seeds pass without a check when a level has none; which levels
        // have them is pinned in IceAndSeeds.
        for (const auto& ice : f.ice) EXPECT_EQ(ice.value, 1) << "ice layers";
        for (const auto& seed : f.seeds) EXPECT_EQ(seed.value, 1) << "seed type";
        // Code 8 is the gap in the accepted set: 0 to 7 and 9 may be named by a level, nothing
        // else.
        for (const auto& [cell, code] : f.cells) EXPECT_TRUE((code >= 0 && code <= 7) || code == 9) << "code " << code;
    }
}

TEST_F(Levels0065To0128Test, Rows) {
    // The expected value is wrapped in parentheses because the preprocessor would otherwise split
    // the macro arguments at the commas inside the braces. The counts add up to 64 levels, and
    // value times count adds up to 1055 rows.
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.rows; }),
              (Counts{{10, 1}, {12, 9}, {14, 8}, {15, 3}, {16, 10}, {17, 4}, {18, 14}, {19, 6}, {20, 7}, {22, 1}, {24, 1}}))
        << "rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 10; }), Levels{123}) << "10 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 22; }), Levels{67}) << "22 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 24; }), Levels{70}) << "24 rows";
    // The two averages cover 28 and 31 levels; 124 to 128 belong to neither. With a tolerance of
    // 0.05 the first total may only be 517 to 519 rows and the second 458 to 460, so even a small
    // change in row counts can fail here.
    int world1 = 0, world2 = 0;
    for (int n = 65; n <= 92; ++n) world1 += at(n).rows;
    for (int n = 93; n <= 123; ++n) world2 += at(n).rows;
    EXPECT_NEAR(world1 / 28.0, 18.5, 0.05) << "world 1 average rows";
    EXPECT_NEAR(world2 / 31.0, 14.8, 0.05) << "world 2 average rows";
}

TEST_F(Levels0065To0128Test, Shots) {
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.shots; }),
              (Counts{{15, 1}, {30, 2}, {35, 1}, {40, 25}, {45, 20}, {50, 12}, {55, 2}, {60, 1}}))
        << "shots";
    // The histogram gives only how many levels have a shot count. These lines tie the rare counts
    // to their levels, so two levels swapping values would still be noticed.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 15; }), Levels{120}) << "15 shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 30; }), (Levels{75, 76})) << "30 shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 35; }), Levels{124}) << "35 shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 55; }), (Levels{67, 110})) << "55 shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 60; }), Levels{91}) << "60 shots";
}

TEST_F(Levels0065To0128Test, ColourLists) {
    for (const LevelFacts& f : range->levels()) {
        std::vector<int> expected;
        // Rebuilds the list by walking kFixedOrder and keeping the indices that the level uses. A
        // repeated index is added once here, and one absent from kFixedOrder is never added, so
        // repeats, foreign indices and a wrong order all make the comparison fail. The list 4, 1,
        // 3 of level 68 passes because it keeps the order 0, 4, 2, 1, 5, 3 seen in full at level
        // 89.
        for (int index : kFixedOrder) {
            if (std::count(f.colors.begin(), f.colors.end(), index)) expected.push_back(index);
        }
        EXPECT_EQ(f.colors, expected) << "level " << f.level << ": colour list order or repeats";
    }
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return static_cast<int>(f.colors.size()); }),
              (Counts{{2, 3}, {3, 29}, {4, 23}, {5, 3}, {6, 6}}))
        << "colours in the list";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 2; }), (Levels{72, 113, 122})) << "2 colours";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 5; }), (Levels{101, 116, 118})) << "5 colours";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 6; }), (Levels{69, 84, 89, 96, 120, 124}))
        << "6 colours";
    for (int index = 0; index < 6; ++index) {
        // Counts levels, not list entries. The histogram above implies 236 entries in total, about
        // 39 for each of the six indices, which is why the accepted band is as narrow as 37 to 41.
        const size_t uses = where([index](const LevelFacts& f) {
                                return std::count(f.colors.begin(), f.colors.end(), index) > 0;
                            }).size();
        EXPECT_TRUE(uses >= 37 && uses <= 41) << "index " << index << " in " << uses << " levels";
    }
    // Slot codes and colour indices are numbered differently. Level 68 places slots 2, 4 and 5
    // with the list 4, 1, 3 and is absent here, which fits slot n standing for index n - 1. Level
    // 97 places slot 5 with the list 0, 5, 3 and is present, since index 4 is not in its list.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.layoutSlotOutsideList(); }),
              span({{65, 65}, {67, 67}, {70, 70}, {73, 73}, {76, 83}, {85, 85}, {87, 88}, {90, 94}, {97, 100},
                    {106, 106}, {109, 111}, {113, 113}, {115, 115}, {122, 123}}))
        << "levels placing a slot that the list lacks";
}

TEST_F(Levels0065To0128Test, FallAndFlags) {
    // These spans cover 29 levels. Together with the next check, which admits no values but 3 and
    // 10, they leave 10 for the other 35.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.fall == 3; }),
              span({{89, 89}, {93, 94}, {101, 110}, {112, 121}, {123, 128}}))
        << "raw 3 per fall";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.fall != 3 && f.fall != 10; }), Levels{}) << "other falls";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.flagA; }),
              span({{89, 89}, {93, 94}, {101, 101}, {105, 105}, {107, 110}, {113, 113}, {116, 121}, {123, 128}}))
        << "first flag";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.flagB; }), (Levels{93, 105, 107, 108, 109, 121})) << "second flag";
    // The implication runs one way only: a level with the first flag has a fall of 3, but level
    // 102 has that fall without the flag.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.flagA && f.fall != 3; }), Levels{}) << "first flag pays 3";
}

TEST_F(Levels0065To0128Test, Percentages) {
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.twoColor; }),
              (Counts{{0, 3}, {30, 10}, {40, 5}, {50, 18}, {60, 5}, {70, 1}, {80, 1}, {100, 21}}))
        << "two-colour percentage";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 0; }), (Levels{76, 102, 112})) << "no two-colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 70; }), Levels{73}) << "70 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 80; }), Levels{128}) << "80 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 20; }),
              (Levels{66, 71, 73, 78, 81, 86, 92, 102, 110, 112, 114, 123}))
        << "20 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 30; }), (Levels{67, 68, 87, 104, 128})) << "30 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 50; }), Levels{94}) << "50 % slime";
    // Closes the slime list: besides 20, 30 and 50 exactly one more percentage may occur, shared
    // by the levels not named above. Levels 89 and 97 in the table further down show that it is 0.
    EXPECT_EQ(range->histogram([](const LevelFacts& f) { return f.slime; }).size(), 4u) << "slime percentages";
}

TEST_F(Levels0065To0128Test, StarThresholds) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // The division drops the remainder, so 327 gives 81 and 1157 gives 289.
        EXPECT_EQ(f.star1, f.star2 / 4) << "star 1 is star 2 / 4";
        EXPECT_TRUE(thresholdsFromOneFigure(f)) << "stars 2 and 3 from one figure T";
        EXPECT_TRUE(f.star1 < f.star2 && f.star2 < f.star3) << "thresholds rise";
        EXPECT_TRUE(f.star1 >= 37 && f.star1 <= 302) << "star 1 bounds";
        EXPECT_TRUE(f.star2 >= 148 && f.star2 <= 1210) << "star 2 bounds";
        EXPECT_TRUE(f.star3 >= 212 && f.star3 <= 1729) << "star 3 bounds";
    }
    // Seven tenths of star 3 rounded to the nearest whole number, in integers: adding 5 before
    // dividing by 10 does the rounding. For 467 this is (3269 + 5) / 10 = 327.
    const auto nearest = [](const LevelFacts& f) { return f.star2 == (f.star3 * 7 + 5) / 10; };
    EXPECT_EQ(where([&](const LevelFacts& f) { return f.level != 81 && !nearest(f); }),
              (Levels{67, 70, 77, 78, 88, 91, 97, 114}))
        << "star 2 rounded down";
    // A level that misses the nearest value must match the plain truncated one. Level 97 shows the
    // difference: 1654 * 7 is 11578, which rounds to 1158 but truncates to the stored 1157.
    EXPECT_EQ(where([&](const LevelFacts& f) { return !nearest(f) && f.star2 != f.star3 * 7 / 10; }), Levels{})
        << "star 2 rounded otherwise";
    // The small 1e-9 margin keeps a level lying exactly on 0.8 in the result when floating-point
    // arithmetic lands slightly below it. Level 97 is such a case, with 1157.8 against 1157.
    EXPECT_EQ(where([](const LevelFacts& f) { return secondThresholdOffset(f) > 0.8 - 1e-9; }), (Levels{67, 97}))
        << "levels at the 0.8 bound";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star1 == 81 && f.star2 == 327 && f.star3 == 467; }),
              (Levels{66, 72, 74, 79, 84, 87, 89, 90, 92, 94, 95, 99, 102, 104, 107, 110, 112, 116, 117, 119, 120, 124,
                      125}))
        << "the common triple";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 1434 && f.star2 == 1004 && f.star1 == 251; }),
              (Levels{85, 121}))
        << "the triple of 85 and 121";
    // Groups levels by their complete set of thresholds. The two triples checked above cover 23
    // and 2 levels and are exempt; the remaining 39 levels must each have a triple of their own,
    // so reusing thresholds for another level fails here.
    std::map<std::vector<int>, int> triples;
    for (const LevelFacts& f : range->levels()) ++triples[{f.star1, f.star2, f.star3}];
    for (const auto& [triple, n] : triples) {
        if (triple != std::vector<int>{81, 327, 467} && triple != std::vector<int>{251, 1004, 1434}) {
            EXPECT_EQ(n, 1) << "triple " << triple[0] << "/" << triple[1] << "/" << triple[2] << " shared";
        }
    }
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 212; }), Levels{105}) << "lowest thresholds";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 1729; }), Levels{82}) << "highest thresholds";
    // First thresholds that the second design shares.
    const std::pair<int, int> firstThresholds[] = {{71, 265}, {78, 161}, {81, 200}, {82, 302}};
    for (const auto& [level, star1] : firstThresholds) EXPECT_EQ(at(level).star1, star1) << "level " << level;
    // Its third threshold, given below the other two, follows the rule of the rest.
    EXPECT_EQ(std::vector<int>({at(81).star1, at(81).star2}), std::vector<int>({200, 800})) << "level 81 stars";
}

TEST_F(Levels0065To0128Test, ExplicitCellsAndCodes) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // Compares the number of naming calls with the number of named cells, which differ as soon
        // as one cell is named more than once.
        EXPECT_EQ(f.cellCalls, f.explicitCells()) << "a cell named twice";
        EXPECT_TRUE(f.cellsInOrder) << "cells row by row";
        for (const auto& [cell, code] : f.cells) {
            // Rows and columns count from 0 and a row has 11 columns, so the last valid column is
            // 10. The same width gives the total of rows * 11 used below.
            EXPECT_TRUE(cell.first < f.rows && cell.second < 11) << "cell outside the rows";
        }
        EXPECT_TRUE(f.everyBubbleHangs()) << "a bubble hangs from nothing";
        EXPECT_LE(f.rows * 11 - f.explicitCells(), 144) << "unnamed cells";
    }
    // This sum and the next are tied together: 6873 + 4732 = 11605, which is 1055 rows times 11.
    // Changing the height of a level, or naming one more cell, must move at least one of them.
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.explicitCells(); }), 6873) << "explicit cells";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.rows * 11 - f.explicitCells(); }), 4732) << "unnamed cells";
    // An extreme is pinned in two steps. The threshold query shows that no other level gets as low
    // as 48, and the line after it shows that the level really sits at 48; the query alone would
    // also pass for a smaller number. The later pairs for most and fewest work the same way.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() <= 48; }), Levels{113}) << "fewest explicit";
    EXPECT_EQ(at(113).explicitCells(), 48);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() >= 220; }), Levels{75}) << "most explicit";
    EXPECT_EQ(at(75).explicitCells(), 220);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.namesEveryCell(); }), (Levels{66, 72, 75, 86, 95, 102, 112}))
        << "levels naming every cell";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.filled() <= 86; }), Levels{86}) << "fewest filled";
    EXPECT_EQ(at(86).filled(), 86);
    // Filled cells include unnamed ones: level 80 reaches 220 although it is not among the levels
    // that name every cell. For level 86 the 86 filled cells and the 123 cells of code 0 make 209,
    // or 19 full rows.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.filled() >= 220; }), (Levels{80, 87, 91})) << "most filled";
    for (int n : {80, 87, 91}) EXPECT_EQ(at(n).filled(), 220) << "level " << n;

    // Adds up the cells of codes 1 to 6 and leaves out 0, 7 and 9. The four totals in this test
    // account for all explicit cells: 1342 of code 0, 4601 slots, 770 of code 7 and 160 of code 9
    // make 6873.
    const auto slots = [](const LevelFacts& f) {
        int n = 0;
        for (int code = 1; code <= 6; ++code) n += f.count(code);
        return n;
    };
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(0) > 0; }).size(), 39u) << "levels with code 0";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.count(0); }), 1342) << "code 0 cells";
    // No level has exactly one cell of code 0, so a level using the code at all has at least two;
    // level 97 has just two.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(0) == 1; }), Levels{}) << "fewest code 0";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(0) >= 123; }), Levels{86}) << "most code 0";
    EXPECT_EQ(at(86).count(0), 123);
    EXPECT_EQ(where([&](const LevelFacts& f) { return slots(f) == 0; }), Levels{101}) << "levels without slots";
    EXPECT_EQ(range->sum(slots), 4601) << "slot cells";
    EXPECT_EQ(where([&](const LevelFacts& f) { return slots(f) >= 129; }), Levels{75}) << "most slot cells";
    EXPECT_EQ(slots(at(75)), 129);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) > 0; }).size(), 47u) << "levels with dark cells";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.count(7); }), 770) << "dark cells";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) >= 43; }), Levels{84}) << "most dark";
    EXPECT_EQ(at(84).count(7), 43);
    Counts diamonds;
    for (const LevelFacts& f : range->levels()) {
        // Here Counts maps a level to its number of cells, unlike the histograms, which map a
        // value to a number of levels. The condition keeps levels without code 9 out of the map,
        // since an entry of zero would break the comparison.
        if (f.count(9)) diamonds[f.level] = f.count(9);
    }
    EXPECT_EQ(diamonds, (Counts{{68, 59}, {69, 12}, {74, 29}, {82, 39}, {85, 21}})) << "diamonds";
}

TEST_F(Levels0065To0128Test, IceAndSeeds) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        EXPECT_TRUE(LevelFacts::rowMajor(f.ice)) << "ice row by row";
        EXPECT_TRUE(LevelFacts::rowMajor(f.seeds)) << "seeds row by row";
        // Going through pointers checks both lists without copying them, and requires ice and
        // seeds to have the same type.
        for (const auto* list : {&f.ice, &f.seeds}) {
            for (const auto& cell : *list) {
                const int code = f.codeAt(cell.row, cell.col);
                EXPECT_TRUE(cell.row < f.rows && cell.col < 11) << "outside the rows";
                // codeAt() gives -1 for a cell that the level does not name. Ice and seeds may lie
                // on such a cell or on a slot, but not on codes 0, 7 or 9.
                EXPECT_TRUE(code == -1 || (code >= 1 && code <= 6)) << "on code " << code << " at " << cell.row
                                                                    << "," << cell.col;
            }
        }
    }
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.ice.empty(); }),
              (Levels{65, 69, 71, 72, 73, 76, 77, 78, 80, 82, 83, 84, 85, 86, 89, 90, 91, 93, 94, 95, 103, 105, 106, 108,
                      113, 115, 116, 117, 118, 121, 122, 124, 125, 128}))
        << "levels with ice";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return static_cast<int>(f.ice.size()); }), 946) << "ice cells";
    // The test for an empty list is needed because levels without ice also have a size of at most
    // 5 and would all be returned.
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.ice.empty() && f.ice.size() <= 5; }), Levels{85}) << "least ice";
    EXPECT_EQ(at(85).ice.size(), 5u);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.ice.size() >= 60; }), Levels{125}) << "most ice";
    EXPECT_EQ(at(125).ice.size(), 60u);
    Counts seeds;
    for (const LevelFacts& f : range->levels()) {
        if (!f.seeds.empty()) seeds[f.level] = static_cast<int>(f.seeds.size());
    }
    EXPECT_EQ(seeds, (Counts{{97, 6}, {98, 8}, {101, 4}, {102, 3}, {106, 2}, {107, 4}, {109, 4}, {110, 4}, {112, 4},
                             {114, 6}, {117, 5}, {120, 10}, {123, 4}, {127, 1}}))
        << "seeds";
}

TEST_F(Levels0065To0128Test, FirstMetInTheCatalogue) {
    // A second range covers the levels before this one. The numbers below are first in the whole
    // catalogue only because this query comes back empty; range itself starts at 65 and could not
    // show that.
    CatalogueRange earlier(1, 64);
    EXPECT_EQ(earlier.where([](const LevelFacts& f) { return f.count(9) > 0 || f.fall == 3 || f.flagA || f.flagB ||
                                                             !f.seeds.empty(); }),
              Levels{})
        << "features before level 65";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(9) > 0; }), 68) << "diamonds";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.fall == 3; }), 89) << "raw 3 per fall";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.flagA; }), 89) << "first flag";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.flagB; }), 93) << "second flag";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return !f.seeds.empty(); }), 97) << "seeds";
}

// One row of expected values for a level. The table fills it by position, so a field added or
// moved here means changing each row in the same order. In codes, the key is a cell code and the
// value the number of explicit cells with it; a code that does not occur must be left out rather
// than entered as 0.
struct Telling {
    int level;
    int rows;
    int shots;
    int stars[3];
    int fall;
    bool flagA;
    int twoColor;
    int slime;
    std::vector<int> colors;
    Counts codes;
    int ice;
    int seeds;
};

TEST_F(Levels0065To0128Test, TellingLevels) {
    const Telling table[] = {
        {68, 19, 45, {191, 767, 1096}, 10, false, 100, 30, {4, 1, 3}, {{2, 39}, {4, 33}, {5, 41}, {9, 59}}, 0, 0},
        {89, 14, 45, {81, 327, 467}, 3, true, 100, 0, {0, 4, 2, 1, 5, 3},
         {{1, 21}, {2, 13}, {3, 21}, {4, 15}, {5, 12}, {6, 17}, {7, 9}}, 46, 0},
        {97, 17, 50, {289, 1157, 1654}, 10, false, 40, 0, {0, 5, 3}, {{0, 2}, {5, 54}, {7, 10}}, 0, 6},
        {120, 16, 15, {81, 327, 467}, 3, true, 100, 0, {0, 4, 2, 1, 5, 3},
         {{1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16}, {6, 16}}, 0, 10},
        {123, 10, 45, {233, 932, 1332}, 3, true, 100, 20, {0, 4, 1, 3},
         {{1, 8}, {2, 8}, {3, 7}, {4, 17}, {5, 7}, {6, 13}}, 0, 4},
        {81, 17, 40, {200, 800, 1143}, 10, false, 50, 20, {0, 4, 3}, {{3, 50}, {7, 11}}, 0, 0},
    };
    for (const Telling& t : table) {
        const LevelFacts& f = at(t.level);
        SCOPED_TRACE("level " + std::to_string(t.level));
        EXPECT_EQ(f.rows, t.rows) << "rows";
        EXPECT_EQ(f.shots, t.shots) << "shots";
        // The plain array is copied into a vector so that the three values are compared, and
        // printed on failure, as one unit.
        EXPECT_EQ(std::vector<int>({f.star1, f.star2, f.star3}), std::vector<int>(t.stars, t.stars + 3)) << "stars";
        EXPECT_EQ(f.fall, t.fall) << "fall";
        EXPECT_EQ(f.flagA, t.flagA) << "first flag";
        EXPECT_EQ(f.twoColor, t.twoColor) << "two-colour";
        EXPECT_EQ(f.slime, t.slime) << "slime";
        EXPECT_EQ(f.colors, t.colors) << "colour list";
        Counts codes;
        // A missing key starts at 0 on its first increment, so only codes that occur get an entry.
        // Unnamed cells are not counted: level 89 has 108 explicit cells out of 14 * 11 = 154,
        // leaving 46.
        for (const auto& [cell, code] : f.cells) ++codes[code];
        EXPECT_EQ(codes, t.codes) << "explicit cells by code";
        EXPECT_EQ(static_cast<int>(f.ice.size()), t.ice) << "ice";
        EXPECT_EQ(static_cast<int>(f.seeds.size()), t.seeds) << "seeds";
    }
}

TEST_F(Levels0065To0128Test, NamedFactsOfTellingLevels) {
    // Two sets of positions are compared, so equal sizes are not enough: each unnamed cell must
    // carry ice and no named cell may. Both have 46 members, matching the ice count in the table
    // above.
    const LevelFacts& l89 = at(89);
    std::set<std::pair<int, int>> ice89, unnamed89;
    for (const auto& ice : l89.ice) ice89.insert({ice.row, ice.col});
    for (int row = 0; row < l89.rows; ++row) {
        for (int col = 0; col < 11; ++col) {
            if (l89.codeAt(row, col) == -1) unnamed89.insert({row, col});
        }
    }
    EXPECT_EQ(ice89, unnamed89) << "level 89: ice exactly on the unnamed cells";

    // Pairs are turned round to column first, while the lists themselves run row by row. In the
    // expected values it is therefore the second number that never falls, as with {1, 4} before
    // {5, 4} for level 120.
    const auto seedCells = [](const LevelFacts& f) {
        std::vector<std::pair<int, int>> out;  // (column, row)
        for (const auto& s : f.seeds) out.push_back({s.col, s.row});
        return out;
    };
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(seedCells(at(97)), (Cells{{8, 0}, {3, 1}, {7, 4}, {3, 7}, {8, 11}, {5, 14}})) << "level 97 seeds";
    for (const auto& s : at(97).seeds) EXPECT_EQ(at(97).codeAt(s.row, s.col), 5) << "level 97 seed on slot 5";
    EXPECT_EQ(seedCells(at(120)),
              (Cells{{3, 1}, {9, 3}, {1, 4}, {5, 4}, {7, 7}, {3, 8}, {9, 10}, {5, 12}, {1, 13}, {7, 14}}))
        << "level 120 seeds";
    EXPECT_EQ(seedCells(at(123)), (Cells{{8, 1}, {1, 3}, {7, 5}, {3, 7}})) << "level 123 seeds";
    for (int level : {101, 120, 123}) {
        for (const auto& s : at(level).seeds) EXPECT_EQ(at(level).codeAt(s.row, s.col), -1) << "level " << level;
    }
    const LevelFacts& l120 = at(120);
    // Level 120 consists of vertical stripes. Even columns hold one slot from top to bottom, so
    // column 4 reads slotOf[2], which is 5, and the five odd columns are unnamed. That gives 16
    // cells for each slot, as in the table, and places for the seeds, which all lie in odd
    // columns.
    const int slotOf[] = {2, 1, 5, 6, 4, 3};
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 11; ++col) {
            EXPECT_EQ(l120.codeAt(row, col), col % 2 ? -1 : slotOf[col / 2]) << "level 120 at " << row << "," << col;
        }
    }
    EXPECT_EQ(at(101).count(0), 63) << "level 101 kept-empty cells";
    // With the line above, this shows that code 0 is the only code the level names, which is why
    // it is also the one level without slots.
    EXPECT_EQ(at(101).explicitCells(), 63) << "level 101 names only kept-empty cells";
    EXPECT_EQ(at(65).rows * 11 - at(65).explicitCells(), 42) << "level 65 unnamed cells";
    std::set<int> slots65;
    for (const auto& [cell, code] : at(65).cells) {
        if (code >= 1 && code <= 6) slots65.insert(code);
    }
    // The slots 1, 2, 5 and the list 2, 5, 3 are separate numberings and are not meant to match;
    // level 65 is among those placing a slot that its list lacks.
    EXPECT_EQ(slots65, (std::set<int>{1, 2, 5})) << "level 65 slots";
    EXPECT_EQ(at(65).colors, (std::vector<int>{2, 5, 3})) << "level 65 list";
    // The second design of level 27 places exactly these cells, with this colour list.
    Counts codes127;
    for (const auto& [cell, code] : at(127).cells) ++codes127[code];
    EXPECT_EQ(codes127, (Counts{{0, 16}, {3, 10}, {4, 10}, {5, 8}, {7, 27}})) << "level 127 cells";
    EXPECT_EQ(at(127).colors, (std::vector<int>{4, 2, 3})) << "level 127 list";
}

}  // namespace
