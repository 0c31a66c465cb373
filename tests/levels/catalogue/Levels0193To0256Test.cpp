/*
 * Pins levels 193 to 256 to literal figures in the same manner, with snow and countdown bubbles as
 * additional subjects. The fixture supplies the range; the first test walks the levels and checks
 * placement and order, and the following ones compare histograms, totals and lists of level
 * numbers. The last test takes single levels apart, down to repeated halves and the positions of
 * ice and countdown cells. Several tables describe the same cells from different sides, so their
 * sums have to stay in step when a level is edited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CatalogueRangeTest.h"

namespace {

class Levels0193To0256Test : public CatalogueRangeTest {
protected:
    // The range includes both ends: level 193 is the first one found for snow, and 256 is among
    // the levels naming every cell. That makes 64 levels, the sum of the histograms' counts below.
    Levels0193To0256Test() : CatalogueRangeTest(193, 256) {}
};

TEST_F(Levels0193To0256Test, SharedValuesAndOrder) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        EXPECT_GT(f.rows, 0) << "built";
        EXPECT_EQ(f.limitType, 0) << "limit type";
        EXPECT_EQ(f.goalType, 1) << "goal type";
        EXPECT_EQ(f.timeLimit, 0) << "time limit";
        EXPECT_EQ(f.targetColor, 0) << "target colour";
        EXPECT_EQ(f.reach, 0) << "reach score";
        EXPECT_EQ(f.aux1 + f.aux2, 0) << "kept integers";
        EXPECT_EQ(f.pop, 1) << "raw score per pop";
        EXPECT_EQ(f.lanterns, 0u) << "lanterns";
        EXPECT_EQ(f.cellCalls, f.explicitCells()) << "a cell named twice";
        EXPECT_TRUE(f.cellsInOrder) << "cells row by row";
        // The order of the countdown entries matters beyond neatness: the check on falling turns
        // further down reads them in stored order, and this means from the top of the board
        // downward only while they are sorted by row.
        EXPECT_TRUE(LevelFacts::rowMajor(f.ice)) << "ice row by row";
        EXPECT_TRUE(LevelFacts::rowMajor(f.seeds)) << "seeds row by row";
        EXPECT_TRUE(LevelFacts::rowMajor(f.turns)) << "countdown row by row";
        EXPECT_TRUE(f.everyBubbleHangs()) << "a bubble hangs from nothing";
        for (const auto& [cell, code] : f.cells) {
            EXPECT_TRUE((code >= 0 && code <= 7) || code == 9) << "code " << code;
            EXPECT_TRUE(cell.first < f.rows && cell.second < 11) << "cell outside the rows";
        }
        // Collects the ice positions first so that the countdown loop can look them up. The ice
        // loop therefore has to run before that one; with an empty set, the check for overlaps
        // could not fail.
        std::set<std::pair<int, int>> iced;
        for (const auto& ice : f.ice) {
            EXPECT_TRUE(ice.value == 1 || ice.value == 2) << "ice layers";
            // A cell without a code still passes: the ice of level 202 lies entirely on unnamed
            // cells. Kept-empty cells, which hold no bubble, are what such a rule has to keep out.
            EXPECT_TRUE(colourCell(f, ice.row, ice.col)) << "ice on a cell without colour";
            iced.insert({ice.row, ice.col});
        }
        for (const auto& seed : f.seeds) {
            EXPECT_EQ(seed.value, 1) << "seed type";
            EXPECT_EQ(f.codeAt(seed.row, seed.col), -1) << "seed on a named cell";
        }
        // Holds the smallest number of turns met so far. It starts at 10, one above the highest
        // permitted value, so the first countdown bubble can have any number from 1 to 9.
        int above = 10;
        for (const auto& turn : f.turns) {
            EXPECT_TRUE(turn.value >= 1 && turn.value <= 9) << "turns";
            EXPECT_TRUE(colourCell(f, turn.row, turn.col)) << "countdown on a cell without colour";
            EXPECT_EQ(iced.count({turn.row, turn.col}), 0u) << "countdown on ice";
            // Equal numbers are allowed, larger ones are not. Level 240 runs 7, 7, 5, 4, 4, 3, 2
            // and passes; a 5 after the first 4 would fail.
            EXPECT_LE(turn.value, above) << "countdown turns grow downward at row " << turn.row;
            // Taking the minimum keeps the limit low after a failure. One bubble with too many
            // turns thus cannot raise the limit and hide a second one below it.
            above = std::min(above, turn.value);
        }
        // The expected list follows kFixedOrder and takes each used index once. A list {0, 4, 4}
        // would be rebuilt as {0, 4} and fail, as would one with the right colours in another
        // order.
        std::vector<int> expected;
        for (int index : kFixedOrder) {
            if (std::count(f.colors.begin(), f.colors.end(), index)) expected.push_back(index);
        }
        EXPECT_EQ(f.colors, expected) << "colour list order or repeats";
    }
}

TEST_F(Levels0193To0256Test, Distributions) {
    // Weighted by their counts, these rows come to 1000, which is where the 11000 board cells in
    // the Cells test come from. Adding a row to a level changes both figures.
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.rows; }),
              (Counts{{12, 3}, {14, 17}, {15, 3}, {16, 29}, {17, 3}, {18, 7}, {20, 2}}))
        << "rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 12; }), (Levels{215, 248, 254})) << "12 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 15; }), (Levels{228, 232, 252})) << "15 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 17; }), (Levels{211, 216, 245})) << "17 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 18; }), (Levels{206, 207, 214, 217, 219, 235, 238}))
        << "18 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 20; }), (Levels{231, 237})) << "20 rows";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.shots; }),
              (Counts{{40, 20}, {45, 17}, {50, 19}, {55, 5}, {60, 3}}))
        << "shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 55; }), (Levels{195, 203, 205, 212, 241})) << "55";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 60; }), (Levels{193, 202, 219})) << "60 shots";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return static_cast<int>(f.colors.size()); }),
              (Counts{{1, 1}, {2, 6}, {3, 16}, {4, 23}, {5, 10}, {6, 8}}))
        << "colours in the list";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 1; }), Levels{215}) << "1 colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 2; }), (Levels{204, 223, 226, 236, 245, 254}))
        << "2 colours";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 6; }),
              (Levels{208, 209, 212, 217, 222, 229, 231, 247}))
        << "6 colours";
    // Indexed by colour. The figures add up to 251, and so do the list lengths above: 1 + 6 x 2 +
    // 16 x 3 + 23 x 4 + 10 x 5 + 8 x 6. A colour added to a level without a matching change in
    // both tables fails one of them.
    const int uses[] = {46, 39, 45, 42, 43, 36};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(where([index](const LevelFacts& f) {
                      return std::count(f.colors.begin(), f.colors.end(), index) > 0;
                  }).size(),
                  static_cast<size_t>(uses[index]))
            << "levels listing index " << index;
    }
    for (const LevelFacts& f : range->levels()) {
        // The general rule is 3 up to level 228 and 10 from 229 on. The lines after it overwrite
        // that value for single levels, so they must come later: 199 becomes 10 early, five levels
        // return to 3, and 236 alone has 5.
        int fall = f.level <= 228 ? 3 : 10;
        if (f.level == 199) fall = 10;
        if (f.level == 230 || f.level == 231 || f.level == 235 || f.level == 237 || f.level == 241) fall = 3;
        if (f.level == 236) fall = 5;
        EXPECT_EQ(f.fall, fall) << "level " << f.level << " raw fall";
    }
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.flagA; }),
              (Levels{195, 196, 200, 201, 214, 215, 219, 228, 230, 235, 238, 246, 248, 249, 250, 252}))
        << "first flag 0";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.flagB; }), Levels{253}) << "second flag";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.slime; }),
              (Counts{{0, 39}, {10, 2}, {20, 11}, {25, 1}, {30, 10}, {100, 1}}))
        << "slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 10; }), (Levels{196, 214})) << "10 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 20; }),
              (Levels{203, 207, 208, 210, 227, 231, 242, 243, 249, 252, 254}))
        << "20 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 30; }),
              (Levels{197, 199, 201, 205, 217, 219, 221, 222, 244, 250}))
        << "30 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 25; }), Levels{228}) << "25 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 100; }), Levels{212}) << "all slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.snow == 5; }),
              (Levels{194, 203, 205, 206, 208, 210, 214, 226, 229, 241}))
        << "5 % snow";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.snow == 10; }), (Levels{193, 195, 198, 202, 218})) << "10 % snow";
    // Ten levels have 5 and five have 10, so a size of three leaves one common value for the other
    // 49. Level 215 shows in the table further down that this value is 0.
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.snow; }).size(), 3u) << "snow values";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.twoColor; }),
              (Counts{{0, 8}, {20, 1}, {30, 1}, {40, 1}, {50, 12}, {60, 12}, {70, 3}, {80, 2}, {100, 24}}))
        << "two-colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 0; }),
              (Levels{199, 203, 204, 215, 223, 227, 239, 256}))
        << "no two-colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 70; }), (Levels{218, 221, 246})) << "70 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 80; }), (Levels{198, 231})) << "80 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 20 || f.twoColor == 30 || f.twoColor == 40; }),
              (Levels{240, 243, 254}))
        << "20, 30 and 40 %";
}

TEST_F(Levels0193To0256Test, StarThresholds) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // The remainder is dropped: 487 / 4 gives 121 and 1328 / 4 gives 332.
        EXPECT_EQ(f.star1, f.star2 / 4) << "star 1 is star 2 / 4";
        EXPECT_TRUE(f.star1 < f.star2 && f.star2 < f.star3) << "thresholds rise";
        EXPECT_LT(secondThresholdOffset(f), 1.0) << "star 2 within one point of 0.7 x star 3";
        // The upper bounds belong together. Level 194 has the highest star 3, 1897; 0.7 of it is
        // 1327.9, which rounds to 1328, and a quarter of that is 332. Raising its third threshold
        // may therefore require all three limits to change.
        EXPECT_TRUE(f.star1 >= 81 && f.star1 <= 332) << "star 1 bounds";
        EXPECT_TRUE(f.star2 >= 327 && f.star2 <= 1328) << "star 2 bounds";
        EXPECT_TRUE(f.star3 == 467 || (f.star3 >= 483 && f.star3 <= 1897)) << "star 3 bounds";
    }
    // Adding 5 before dividing by 10 rounds to the nearest whole number. For 697 this gives (4879
    // + 5) / 10 = 488, but levels 200 and 214 have 487, the truncated value, and so appear in this
    // list. The next check allows no third way of rounding.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star2 != (f.star3 * 7 + 5) / 10; }),
              (Levels{197, 198, 200, 214, 233, 235, 247, 248, 253}))
        << "star 2 rounded down";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star2 != (f.star3 * 7 + 5) / 10 && f.star2 != f.star3 * 7 / 10; }),
              Levels{})
        << "star 2 rounded otherwise";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star1 == 81 && f.star2 == 327 && f.star3 == 467; }),
              (Levels{193, 195, 201, 202, 205, 208, 209, 210, 215, 216, 218, 220, 222, 224, 225, 226, 229, 231, 232, 236,
                      237, 238, 240, 245, 246, 249, 250}))
        << "the lowest triple";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star1 == 121 && f.star2 == 487 && f.star3 == 697; }),
              (Levels{200, 214}))
        << "the triple of 200 and 214";
    std::map<std::vector<int>, int> triples;
    for (const LevelFacts& f : range->levels()) ++triples[{f.star1, f.star2, f.star3}];
    // The lowest triple belongs to 27 levels, which makes 26 entries fewer than levels, and the
    // pair 200 and 214 takes away one more. With 37 keys left, the other levels must all differ in
    // at least one threshold.
    EXPECT_EQ(triples.size(), 64u - 26u - 1u) << "triples of their own";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 483; }), Levels{219}) << "lowest other star 3";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 1897; }), Levels{194}) << "highest star 3";
}

TEST_F(Levels0193To0256Test, Cells) {
    // The code totals further down must give the same figure: codes 0 to 7 make 5831 and the
    // diamonds add 42.
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.explicitCells(); }), 5873) << "explicit cells";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.rows * 11; }), 11000) << "board cells";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() <= 24; }), Levels{202}) << "fewest explicit";
    EXPECT_EQ(at(202).explicitCells(), 24);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() >= 176; }), (Levels{199, 203})) << "most";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.namesEveryCell(); }), (Levels{199, 203, 215, 239, 240, 256}))
        << "full";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows * 11 - f.explicitCells() >= 152; }), (Levels{202, 207}))
        << "most unnamed";
    // Level 207 has 18 rows, or 198 cells, and names 15 kept-empty and 31 dark ones; 198 - 46
    // leaves 152.
    EXPECT_EQ(at(207).rows * 11 - at(207).explicitCells(), 152);
    EXPECT_EQ(where([](const LevelFacts& f) { return slotCells(f) == 0; }), (Levels{196, 202, 207, 213}))
        << "no explicit colour";
    // Runs parallel to the array of level numbers below, entry by entry, so the two must be kept
    // in the same order and at the same length as the loop limit of 4. Only codes 0, 7 and 9
    // occur, which is why these levels count as having no explicit colour.
    const Counts noColour[] = {{{0, 28}, {7, 11}}, {{7, 24}}, {{0, 15}, {7, 31}}, {{0, 30}, {9, 12}}};
    const int noColourLevels[] = {196, 202, 207, 213};
    for (int i = 0; i < 4; ++i) {
        Counts codes;
        for (const auto& [cell, code] : at(noColourLevels[i]).cells) ++codes[code];
        EXPECT_EQ(codes, noColour[i]) << "level " << noColourLevels[i];
    }
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(0) > 0; }).size(), 46u) << "levels with code 0";
    const int codeTotals[] = {1427, 585, 528, 603, 475, 793, 659, 761};
    for (int code = 0; code <= 7; ++code) {
        EXPECT_EQ(range->sum([code](const LevelFacts& f) { return f.count(code); }), codeTotals[code]) << "code " << code;
    }
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(0) >= 106; }), Levels{227}) << "most code 0";
    EXPECT_EQ(at(227).count(0), 106);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) > 0; }).size(), 46u) << "levels with dark";
    // Requiring more than zero matters here: without it, the 18 levels with no dark cells would be
    // listed as well.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) > 0 && f.count(7) <= 2; }), Levels{198}) << "least dark";
    EXPECT_EQ(at(198).count(7), 2);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) >= 45; }), Levels{215}) << "most dark";
    Counts diamonds;
    for (const LevelFacts& f : range->levels()) {
        if (f.count(9)) diamonds[f.level] = f.count(9);
    }
    EXPECT_EQ(diamonds, (Counts{{200, 30}, {213, 12}})) << "diamonds";
    // A code fits the colour index one below it. Level 218 places code 5, index 4, while its list
    // is {0, 2, 1, 5}, so it counts. Level 215 places the same code and lists {4}, so it does not.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.layoutSlotOutsideList(); }).size(), 29u)
        << "levels placing a slot that the list lacks";
    for (int level : {223, 240, 256, 218}) EXPECT_TRUE(at(level).layoutSlotOutsideList()) << "level " << level;
    // The search gives up on a level at the first named cell in its bottom row. Kept-empty cells
    // are named too and therefore disqualify it.
    EXPECT_EQ(where([](const LevelFacts& f) {
                  for (int col = 0; col < 11; ++col) {
                      if (f.codeAt(f.rows - 1, col) != -1) return false;
                  }
                  return true;
              }),
              (Levels{207, 212, 224, 234, 246, 251}))
        << "last row without explicit cells";
}

TEST_F(Levels0193To0256Test, IceSeedsAndCountdown) {
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return static_cast<int>(f.ice.size()); }), 816) << "ice cells";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return iceOf(f, 1); }), 563) << "one-layer ice";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return iceOf(f, 2); }), 253) << "two-layer ice";
    // This query and the next two divide the levels with ice into groups that cannot overlap: 11
    // with one layer only, 4 with two layers only and 10 with both, 25 in all. Adding a single
    // heavy ice cell to level 202 would move it from the first group to the third.
    EXPECT_EQ(where([](const LevelFacts& f) { return iceOf(f, 1) > 0 && iceOf(f, 2) == 0; }),
              (Levels{202, 216, 220, 223, 224, 226, 237, 238, 240, 248, 255}))
        << "one-layer ice only";
    EXPECT_EQ(where([](const LevelFacts& f) { return iceOf(f, 2) > 0 && iceOf(f, 1) == 0; }), (Levels{200, 211, 227, 232}))
        << "two-layer ice only";
    EXPECT_EQ(where([](const LevelFacts& f) { return iceOf(f, 2) > 0 && iceOf(f, 1) > 0; }),
              (Levels{199, 201, 204, 221, 225, 228, 231, 242, 252, 256}))
        << "both layers";
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.ice.empty() && f.ice.size() <= 7; }), Levels{201}) << "least ice";
    EXPECT_EQ(at(201).ice.size(), 7u);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.ice.size() >= 100; }), Levels{255}) << "most ice";
    // Level 255 is among the levels with one-layer ice only, so these 100 cells are its whole ice.
    EXPECT_EQ(iceOf(at(255), 1), 100);
    Counts seeds;
    for (const LevelFacts& f : range->levels()) {
        if (!f.seeds.empty()) seeds[f.level] = static_cast<int>(f.seeds.size());
    }
    EXPECT_EQ(seeds, (Counts{{196, 4}, {213, 4}, {230, 4}, {246, 6}})) << "seeds";
    // Two views of the same bubbles: countdown counts them by level, turns by their number. Both
    // tables add up to 118, so adding or removing a bubble changes an entry in each, while
    // altering only its number touches the second alone.
    Counts countdown, turns;
    for (const LevelFacts& f : range->levels()) {
        if (!f.turns.empty()) countdown[f.level] = static_cast<int>(f.turns.size());
        for (const auto& t : f.turns) ++turns[t.value];
    }
    EXPECT_EQ(countdown, (Counts{{233, 7}, {234, 13}, {235, 17}, {236, 12}, {239, 12}, {240, 7}, {241, 8}, {243, 6},
                                 {247, 13}, {249, 7}, {253, 7}, {254, 9}}))
        << "countdown cells";
    EXPECT_EQ(turns, (Counts{{1, 3}, {2, 1}, {3, 20}, {4, 19}, {5, 10}, {6, 18}, {7, 33}, {8, 4}, {9, 10}}))
        << "countdown turns";
    for (const auto& t : at(247).turns) EXPECT_TRUE(t.value == 6 && t.row >= 8 && t.row <= 10) << "level 247";
    for (const auto& t : at(241).turns) EXPECT_EQ(t.value, 7) << "level 241";
    EXPECT_EQ(where([](const LevelFacts& f) {
                  // Each comparison counts as 0 or 1, so the sum is the number of these three
                  // features that a level has. A level with all three would be caught too. Level
                  // 240 qualifies with its 18 ice cells and 7 countdown bubbles.
                  return (!f.ice.empty()) + (!f.seeds.empty()) + (!f.turns.empty()) > 1;
              }),
              Levels{240})
        << "levels with two of ice, seeds and countdown";
}

TEST_F(Levels0193To0256Test, FirstLevelOfEachFeature) {
    // Reads the levels from 1 up to the one before this range and requires that none has snow, a
    // countdown bubble or a single-colour list. The search covers only earlier levels, so a
    // failure here points to an edit outside this range.
    CatalogueRange earlier(1, 192);
    EXPECT_EQ(earlier.where([](const LevelFacts& f) { return f.snow > 0 || !f.turns.empty() || f.colors.size() == 1; }),
              Levels{})
        << "features new here";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.snow > 0; }), 193) << "snow";
    // The three conditions have to hold in the same level. Level 193 meets them with 2 kept-empty
    // cells, 12 dark ones and a two-colour value of 100.
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(0) > 0 && f.count(7) > 0 && f.twoColor > 0; }), 193)
        << "kept empty, dark and two-colour";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.slime > 0; }), 196) << "slime";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return !f.seeds.empty(); }), 196) << "seeds";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return iceOf(f, 1) > 0 && iceOf(f, 2) > 0; }), 199) << "ice";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return !f.ice.empty(); }), 199) << "any ice";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.namesEveryCell(); }), 199) << "every cell";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.fall == 10; }), 199) << "raw 10 per fall";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(9) > 0; }), 200) << "diamonds";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.colors.size() == 2; }), 204) << "two colours";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.colors.size() == 6; }), 208) << "six colours";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.slime == 100; }), 212) << "all slime";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.rows == 20; }), 231) << "20 rows";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return !f.turns.empty(); }), 233) << "countdown";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.fall == 5; }), 236) << "raw 5 per fall";
}

TEST_F(Levels0193To0256Test, LevelsGivenInFull) {
    // Values are matched to fields by position, and many neighbouring fields are ints. Inserting
    // or moving a field means rewriting the rows of the table, because the compiler would accept
    // figures in the wrong places.
    struct Given {
        int level;
        int rows, shots, fall;
        bool flagA;
        int slime, snow, twoColor;
        int stars[3];
        std::vector<int> colors;
        Counts codes;
    };
    const Given table[] = {
        {193, 16, 60, 3, true, 0, 10, 100, {81, 327, 467}, {0, 4, 2, 1},
         {{0, 2}, {1, 18}, {2, 19}, {3, 18}, {5, 17}, {7, 12}}},
        {215, 12, 40, 3, false, 0, 0, 0, {81, 327, 467}, {4}, {{0, 59}, {5, 28}, {7, 45}}},
        {233, 14, 40, 10, true, 0, 0, 100, {282, 1129, 1614}, {0, 2, 5, 3},
         {{0, 28}, {1, 23}, {3, 12}, {4, 16}, {6, 15}, {7, 8}}},
        {240, 14, 40, 10, true, 0, 0, 20, {81, 327, 467}, {0, 4, 2}, {{0, 55}, {2, 23}, {4, 20}, {5, 17}, {6, 39}}},
        {256, 14, 40, 10, true, 0, 0, 0, {200, 802, 1146}, {4, 2, 1, 5, 3}, {{0, 22}, {1, 36}, {3, 42}, {5, 44}, {7, 10}}},
    };
    for (const Given& g : table) {
        const LevelFacts& f = at(g.level);
        SCOPED_TRACE("level " + std::to_string(g.level));
        // Comparing the six figures as one list reports them together, in the order given by the
        // message. Both lists must name the fields in the same order or equal levels would seem to
        // differ.
        EXPECT_EQ(std::vector<int>({f.rows, f.shots, f.fall, f.slime, f.snow, f.twoColor}),
                  std::vector<int>({g.rows, g.shots, g.fall, g.slime, g.snow, g.twoColor}))
            << "rows, shots, fall, slime, snow, two-colour";
        EXPECT_EQ(f.flagA, g.flagA) << "first flag";
        // The table has no column for this flag since only level 253 sets it, and that level is
        // not among the rows.
        EXPECT_FALSE(f.flagB) << "second flag";
        EXPECT_EQ(std::vector<int>({f.star1, f.star2, f.star3}), std::vector<int>(g.stars, g.stars + 3)) << "stars";
        EXPECT_EQ(f.colors, g.colors) << "colour list";
        Counts codes;
        for (const auto& [cell, code] : f.cells) ++codes[code];
        EXPECT_EQ(codes, g.codes) << "explicit cells by code";
    }
    const LevelFacts& l193 = at(193);
    // Describes how the codes change from the upper half of level 193 to the lower: 1 becomes 2, 2
    // becomes 3, 3 becomes 5 and 5 becomes 1, while dark, kept-empty and unnamed cells stay. Codes
    // 4 and 6 have no entry, so at() throws if one of them turns up in rows 1 to 7.
    const std::map<int, int> turned = {{1, 2}, {2, 3}, {3, 5}, {5, 1}, {7, 7}, {0, 0}, {-1, -1}};
    for (int col = 0; col < 11; ++col) {
        EXPECT_EQ(l193.codeAt(0, col), -1) << "level 193 row 0";
        EXPECT_EQ(l193.codeAt(8, col), -1) << "level 193 row 8";
        // Row 1 is compared with row 9 and row 7 with row 15. Rows 0 and 8 are left out because
        // they name no cell at all, as checked just above.
        for (int row = 1; row <= 7; ++row) {
            EXPECT_EQ(l193.codeAt(row + 8, col), turned.at(l193.codeAt(row, col))) << "level 193 row " << row + 8;
        }
    }
    EXPECT_EQ(l193.codeAt(7, 10), 0);
    EXPECT_EQ(l193.codeAt(15, 10), 0);
    const LevelFacts& l256 = at(256);
    int upperIce = 0, upperHeavy = 0;
    // The two halves of level 256 have the same codes, but not the same ice, so the ice is counted
    // separately below.
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 11; ++col) EXPECT_EQ(l256.codeAt(row, col), l256.codeAt(row + 7, col)) << "level 256";
    }
    for (const auto& i : l256.ice) {
        if (i.row < 7) {
            ++upperIce;
            upperHeavy += i.value == 2 ? 1 : 0;
        }
    }
    // The upper half has 18 ice cells, 6 of them with two layers. The whole level has 19 + 15 =
    // 34, which leaves 16 for the lower half: 7 with one layer and 9 with two.
    EXPECT_EQ(std::vector<int>({upperIce, upperHeavy, iceOf(l256, 1), iceOf(l256, 2)}), std::vector<int>({18, 6, 19, 15}))
        << "level 256 ice";
    using Turn = std::tuple<int, int, int>;  // (column, row, turns)
    std::vector<Turn> turns233, turns240;
    // Column comes first in these tuples, unlike the arguments of codeAt(), which take the row
    // first. The entries themselves stay in stored order, row by row.
    for (const auto& t : at(233).turns) turns233.emplace_back(t.col, t.row, t.value);
    for (const auto& t : at(240).turns) turns240.emplace_back(t.col, t.row, t.value);
    EXPECT_EQ(turns233, (std::vector<Turn>{{3, 1, 9}, {8, 2, 9}, {7, 6, 6}, {3, 8, 6}, {5, 11, 3}, {7, 12, 3}, {4, 13, 3}}));
    EXPECT_EQ(turns240, (std::vector<Turn>{{2, 0, 7}, {0, 3, 7}, {1, 5, 5}, {10, 5, 4}, {9, 8, 4}, {0, 9, 3}, {1, 12, 2}}));
    std::vector<std::pair<int, int>> ice240;
    for (const auto& i : at(240).ice) ice240.emplace_back(i.col, i.row);
    EXPECT_EQ(ice240, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 4}, {4, 4}, {5, 4}, {6, 4}, {8, 5}, {9, 6},
                                                        {10, 6}, {3, 8}, {4, 8}, {6, 8}, {7, 8}, {3, 9}, {7, 9}, {5, 12},
                                                        {3, 13}, {4, 13}}));
    // Shows that the ice of level 202 rests on cells the layout does not name. Naming one of them
    // would still satisfy the general ice rule if the new code were a colour, but it would fail
    // here.
    for (const auto& i : at(202).ice) EXPECT_EQ(at(202).codeAt(i.row, i.col), -1) << "level 202 ice on random cells";
    EXPECT_EQ(at(202).ice.size(), 13u);
    EXPECT_EQ(at(218).explicitCells(), 28);
    EXPECT_EQ(at(218).count(5), 28);
    EXPECT_EQ(at(218).colors, (std::vector<int>{0, 2, 1, 5}));
    // Indices 0 and 4 correspond to codes 1 and 5. The two sums below show that this level places
    // neither of them, while its 104 colour cells use the four codes that its list lacks.
    EXPECT_EQ(at(223).colors, (std::vector<int>{0, 4}));
    EXPECT_EQ(at(223).count(2) + at(223).count(3) + at(223).count(4) + at(223).count(6), 104) << "level 223";
    EXPECT_EQ(at(223).count(1) + at(223).count(5), 0) << "level 223 list slots";
    EXPECT_EQ(at(212).filled(), 154) << "level 212 bubbles";
}

}  // namespace
