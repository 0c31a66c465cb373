/*
 * Pins the data of catalogue levels 129 to 192 to literal figures, so a changed level shows up as
 * a wrong count or a wrong level number. The fixture passes the two bounds to its base class, and
 * the tests read the levels through range and at(). The first test checks rules level by level;
 * later ones compare totals, histograms and lists of level numbers, and the last two compare
 * chosen levels figure by figure. Many figures overlap, so an edit to one level may have to be
 * followed through several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CatalogueRangeTest.h"

namespace {

class Levels0129To0192Test : public CatalogueRangeTest {
protected:
    // Both bounds belong to the range: 129 and 192 appear in the expected lists below, and the
    // histograms each add up to 64 levels. Moving a bound would upset the totals as well as the
    // lists.
    Levels0129To0192Test() : CatalogueRangeTest(129, 192) {}
};

TEST_F(Levels0129To0192Test, SharedValues) {
    // EXPECT checks do not end the loop, so one run reports the broken rules of all levels. The
    // trace adds the level number to each failure, which the messages themselves leave out.
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // A level with no rows would have no cells to walk, and the loops further down would then
        // pass without checking anything. This line makes such a level fail.
        EXPECT_GT(f.rows, 0) << "built";
        EXPECT_EQ(f.limitType, 0) << "limit type";
        EXPECT_EQ(f.goalType, 1) << "goal type";
        EXPECT_EQ(f.timeLimit, 0) << "time limit";
        EXPECT_EQ(f.targetColor, 0) << "target colour";
        EXPECT_EQ(f.reach, 0) << "reach score";
        EXPECT_EQ(f.aux1 + f.aux2, 0) << "kept integers";
        EXPECT_EQ(f.snow, 0) << "snow";
        EXPECT_EQ(f.pop, 1) << "raw score per pop";
        EXPECT_EQ(f.lanterns, 0u) << "lanterns";
        EXPECT_TRUE(f.turns.empty()) << "countdown bubbles";
        // The number of calls that placed cells must equal the number of distinct named cells.
        // Naming one cell a second time would raise the first figure but not the second.
        EXPECT_EQ(f.cellCalls, f.explicitCells()) << "a cell named twice";
        EXPECT_TRUE(f.cellsInOrder) << "cells row by row";
        EXPECT_TRUE(LevelFacts::rowMajor(f.ice)) << "ice row by row";
        EXPECT_TRUE(LevelFacts::rowMajor(f.seeds)) << "seeds row by row";
        EXPECT_TRUE(f.everyBubbleHangs()) << "a bubble hangs from nothing";
        // Code 8 is the gap in the permitted set: 0 to 7 and 9 pass. Columns are counted from 0,
        // so 10 is the last one in a row of eleven.
        for (const auto& [cell, code] : f.cells) {
            EXPECT_TRUE((code >= 0 && code <= 7) || code == 9) << "code " << code;
            EXPECT_TRUE(cell.first < f.rows && cell.second < 11) << "cell outside the rows";
        }
        for (const auto& ice : f.ice) {
            // A result of -1 stands for a cell the level does not name. Ice may lie there or on
            // one of the colour codes 1 to 6, but not on a kept-empty cell (0), a dark one (7) or
            // a diamond (9).
            const int code = f.codeAt(ice.row, ice.col);
            EXPECT_TRUE(ice.value == 1 || ice.value == 2) << "ice layers";
            EXPECT_TRUE(code == -1 || (code >= 1 && code <= 6)) << "ice on code " << code;
        }
        for (const auto& seed : f.seeds) {
            EXPECT_EQ(seed.value, 1) << "seed type";
            // A seed needs a cell that the layout leaves unnamed. Giving that cell a code later,
            // even 0, breaks this rule, so the seed has to move with the layout.
            EXPECT_EQ(f.codeAt(seed.row, seed.col), -1) << "seed on a named cell";
        }
        // Rebuilds the list by walking kFixedOrder and keeping the indices the level uses, each
        // once. A list {1, 2, 3} would be rebuilt as {2, 1, 3} and fail for its order; {2, 2, 1}
        // would be rebuilt as {2, 1} and fail for the repeat. An index missing from kFixedOrder
        // fails too, because it is never copied.
        std::vector<int> expected;
        for (int index : kFixedOrder) {
            if (std::count(f.colors.begin(), f.colors.end(), index)) expected.push_back(index);
        }
        EXPECT_EQ(f.colors, expected) << "colour list order or repeats";
    }
}

TEST_F(Levels0129To0192Test, Distributions) {
    // The counts add up to 64, so no level can have a row count outside this table. The same rows
    // give the board size used in the Cells test: 998 rows of 11 cells make 10978.
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.rows; }),
              (Counts{{12, 2}, {14, 19}, {15, 3}, {16, 30}, {17, 1}, {18, 7}, {20, 2}}))
        << "rows";
    // The histogram only says how many levels share a value. The lists after it say which ones, so
    // two levels swapping their row counts are still noticed. Lists with several numbers stand in
    // round brackets because the preprocessor would otherwise split the macro arguments at their
    // commas.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 12; }), (Levels{159, 176})) << "12 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 15; }), (Levels{154, 185, 189})) << "15 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 17; }), Levels{182}) << "17 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 18; }), (Levels{132, 138, 142, 147, 153, 184, 190}))
        << "18 rows";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows == 20; }), (Levels{150, 162})) << "20 rows";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.shots; }),
              (Counts{{35, 1}, {40, 27}, {45, 10}, {50, 20}, {55, 4}, {60, 2}}))
        << "shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 35; }), Levels{176}) << "35 shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 55; }), (Levels{150, 160, 178, 186})) << "55 shots";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.shots == 60; }), (Levels{161, 190})) << "60 shots";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return static_cast<int>(f.colors.size()); }),
              (Counts{{3, 26}, {4, 28}, {5, 4}, {6, 6}}))
        << "colours in the list";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 5; }), (Levels{148, 150, 182, 192})) << "5";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.colors.size() == 6; }), (Levels{129, 133, 137, 181, 187, 190}))
        << "6 colours";
    // Position in this array is the colour index, and each figure is the number of levels listing
    // it. The six figures add up to 246, the same as the list lengths above: 26 x 3 + 28 x 4 + 4 x
    // 5 + 6 x 6. Adding a colour to one level therefore changes both tables.
    const int uses[] = {34, 47, 43, 43, 36, 43};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(where([index](const LevelFacts& f) {
                      return std::count(f.colors.begin(), f.colors.end(), index) > 0;
                  }).size(),
                  static_cast<size_t>(uses[index]))
            << "levels listing index " << index;
    }
    // The three checks on fall cover the whole range between them: 9 levels with 10, one with 5
    // and 54 with 3 make 64, so no fourth value can occur.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.fall == 10; }),
              (Levels{141, 142, 143, 144, 145, 147, 148, 150, 153}))
        << "raw 10 per fall";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.fall == 5; }), Levels{172}) << "raw 5 per fall";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.fall == 3; }).size(), 54u) << "raw 3 per fall";
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.flagA; }),
              (Levels{142, 150, 153, 155, 166, 169, 172, 174, 182, 185, 189}))
        << "first flag 0";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.flagB; }),
              (Levels{136, 143, 144, 147, 148, 149, 150, 159, 160, 161, 182}))
        << "second flag 1";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.slime; }),
              (Counts{{0, 28}, {10, 1}, {15, 1}, {20, 7}, {25, 3}, {30, 9}, {40, 7}, {50, 3}, {60, 1}, {100, 4}}))
        << "slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 25; }), (Levels{129, 137, 148})) << "25 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 50; }), (Levels{156, 163, 180})) << "50 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 100; }), (Levels{150, 152, 160, 190})) << "all slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 10; }), Levels{182}) << "10 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 15; }), Levels{176}) << "15 % slime";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.slime == 60; }), Levels{178}) << "60 % slime";
    EXPECT_EQ(histogram([](const LevelFacts& f) { return f.twoColor; }),
              (Counts{{0, 6}, {20, 1}, {30, 3}, {50, 16}, {60, 10}, {70, 1}, {80, 1}, {100, 26}}))
        << "two-colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 0; }), (Levels{142, 150, 166, 172, 177, 191}))
        << "no two-colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 30; }), (Levels{141, 146, 153})) << "30 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 20; }), Levels{145}) << "20 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 70; }), Levels{154}) << "70 %";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.twoColor == 80; }), Levels{188}) << "80 %";
}

TEST_F(Levels0129To0192Test, StarThresholds) {
    for (const LevelFacts& f : range->levels()) {
        SCOPED_TRACE("level " + std::to_string(f.level));
        // Integer division drops the remainder: 327 / 4 gives 81, and 837 / 4 gives 209.
        EXPECT_EQ(f.star1, f.star2 / 4) << "star 1 is star 2 / 4";
        EXPECT_TRUE(thresholdsFromOneFigure(f)) << "stars 2 and 3 from one figure T";
        EXPECT_TRUE(f.star1 < f.star2 && f.star2 < f.star3) << "thresholds rise";
        // Rounding 0.7 x star 3 to the nearest whole number moves it by at most half a point up,
        // while rounding down may take off more. Level 170 sits on the lower limit: 0.7 x 2871 is
        // 2009.7 and its star 2 is 2009, an offset of -0.7. The 1e-9 absorbs floating-point error
        // at the two limits.
        const double offset = f.star2 - 0.7 * f.star3;
        EXPECT_TRUE(offset >= -0.7 - 1e-9 && offset <= 0.5 + 1e-9) << "star 2 offset " << offset;
        EXPECT_TRUE(f.star3 == 467 || (f.star3 >= 546 && f.star3 <= 2871)) << "star 3 bounds";
    }
    // The expression rounds 0.7 x star 3 to the nearest whole number without floating point: for
    // 1196 it is (8372 + 5) / 10 = 837. The levels listed differ from that result, and the next
    // check requires them to equal the plain truncated quotient instead.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star2 != (f.star3 * 7 + 5) / 10; }),
              (Levels{131, 133, 139, 149, 154, 156, 170, 181, 189}))
        << "star 2 rounded down";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star2 != (f.star3 * 7 + 5) / 10 && f.star2 != f.star3 * 7 / 10; }),
              Levels{})
        << "star 2 rounded otherwise";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star1 == 81 && f.star2 == 327 && f.star3 == 467; }),
              (Levels{129, 130, 134, 135, 136, 138, 140, 141, 152, 153, 161, 164, 177, 182, 183, 184, 186, 187, 191, 192}))
        << "the common triple";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star1 == 209 && f.star2 == 837 && f.star3 == 1196; }),
              (Levels{165, 171}))
        << "the triple of 165 and 171";
    std::map<std::vector<int>, int> triples;
    for (const LevelFacts& f : range->levels()) ++triples[{f.star1, f.star2, f.star3}];
    // Twenty levels share the common triple and so lose 19 entries in the map; levels 165 and 171
    // share another and lose one more. The remaining 44 keys are possible only if no other two
    // levels have equal thresholds.
    EXPECT_EQ(triples.size(), 64u - 19u - 1u) << "triples of their own";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 546; }), Levels{188}) << "lowest other star 3";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.star3 == 2871; }), Levels{170}) << "highest star 3";
}

TEST_F(Levels0129To0192Test, Cells) {
    // Named and unnamed cells must together fill the boards: 6252 + 4726 = 10978, which is 998
    // rows of 11. Naming one more cell moves one unit from the second total to the first.
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.explicitCells(); }), 6252) << "explicit cells";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return f.rows * 11 - f.explicitCells(); }), 4726) << "unnamed";
    // A pattern used for the extremes in this test: the query finds the levels at or beyond the
    // limit, and the direct checks show that the limit is really reached. Together they fix both
    // the extreme value and the levels holding it.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() <= 38; }), (Levels{159, 187})) << "fewest";
    EXPECT_EQ(at(159).explicitCells(), 38);
    EXPECT_EQ(at(187).explicitCells(), 38);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() >= 220; }), Levels{150}) << "most explicit";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.namesEveryCell(); }), (Levels{142, 150, 153, 191})) << "full";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.rows * 11 - f.explicitCells() >= 138; }), Levels{187})
        << "most unnamed";
    EXPECT_EQ(at(187).rows * 11 - at(187).explicitCells(), 138);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.filled() <= 78; }), Levels{153}) << "fewest filled";
    EXPECT_EQ(at(153).filled(), 78);
    // Filled cells are not the same as explicit ones. Level 162 reaches 220 here although only
    // level 150 names that many, so unnamed cells count as filled.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.filled() >= 220; }), Levels{162}) << "most filled";
    EXPECT_EQ(at(162).filled(), 220);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(0) > 0; }).size(), 41u) << "levels with code 0";
    // The array is indexed by code, from 0 to 7. These totals make 6063, and the 189 diamonds
    // counted further down under code 9 bring the sum to the 6252 explicit cells above.
    const int codeTotals[] = {1106, 630, 694, 510, 772, 842, 843, 666};
    for (int code = 0; code <= 7; ++code) {
        EXPECT_EQ(range->sum([code](const LevelFacts& f) { return f.count(code); }), codeTotals[code]) << "code " << code;
    }
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) > 0; }).size(), 45u) << "levels with dark";
    // The first condition keeps out levels with no dark cells at all, which would otherwise
    // satisfy the upper limit with a count of 0.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) > 0 && f.count(7) <= 2; }), Levels{171}) << "least dark";
    EXPECT_EQ(at(171).count(7), 2);
    EXPECT_EQ(where([](const LevelFacts& f) { return f.count(7) >= 45; }), Levels{142}) << "most dark";
    Counts diamonds;
    for (const LevelFacts& f : range->levels()) {
        // Levels without diamonds get no entry, so the comparison also fails when a level outside
        // the table gains some.
        if (f.count(9)) diamonds[f.level] = f.count(9);
    }
    EXPECT_EQ(diamonds, (Counts{{145, 34}, {146, 12}, {147, 2}, {151, 22}, {153, 11}, {163, 19}, {167, 20}, {172, 23},
                                {184, 22}, {191, 24}}))
        << "diamonds";
    EXPECT_EQ(where([](const LevelFacts& f) { return slotCells(f) == 0; }), (Levels{133, 135, 159, 187, 190}))
        << "levels without explicit colour";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.explicitCells() == f.count(0); }), (Levels{187, 190}))
        << "kept-empty cells only";
    // In the tables of this file, code c goes with colour index c - 1. Level 172 lists {0, 4, 2,
    // 1} but places codes 4 and 6, whose indices 3 and 5 are not listed, so it belongs here. Level
    // 142 places 2, 3 and 4 and lists {2, 1, 3}, so it does not.
    EXPECT_EQ(where([](const LevelFacts& f) { return f.layoutSlotOutsideList(); }),
              (Levels{130, 134, 139, 140, 141, 144, 145, 151, 152, 160, 172, 176, 182, 185, 186, 192}))
        << "slots outside the list";
    // One named cell in the bottom row, even a kept-empty one, rules a level out; only a row that
    // gives -1 in all eleven columns counts.
    EXPECT_EQ(where([](const LevelFacts& f) {
                  for (int col = 0; col < 11; ++col) {
                      if (f.codeAt(f.rows - 1, col) != -1) return false;
                  }
                  return true;
              }),
              (Levels{133, 146, 160}))
        << "last row without explicit cells";
}

TEST_F(Levels0129To0192Test, IceAndSeeds) {
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return static_cast<int>(f.ice.size()); }), 756) << "ice cells";
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.ice.empty(); }).size(), 26u) << "levels with ice";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return iceOf(f, 1); }), 382) << "one-layer ice";
    EXPECT_EQ(range->sum([](const LevelFacts& f) { return iceOf(f, 2); }), 374) << "two-layer ice";
    // The two lists overlap in 142, 164 and 166, which have both kinds of ice. That explains the
    // 26 levels above: 18 + 11 - 3.
    EXPECT_EQ(where([](const LevelFacts& f) { return iceOf(f, 1) > 0; }),
              (Levels{135, 137, 138, 140, 141, 142, 144, 148, 154, 155, 164, 166, 174, 180, 182, 185, 186, 191}))
        << "levels with one-layer ice";
    EXPECT_EQ(where([](const LevelFacts& f) { return iceOf(f, 2) > 0; }),
              (Levels{142, 143, 161, 164, 165, 166, 169, 172, 175, 176, 188}))
        << "levels with two-layer ice";
    EXPECT_EQ(where([](const LevelFacts& f) { return f.ice.size() >= 100; }), Levels{161}) << "most ice";
    // Level 161 is missing from the one-layer list, so these 100 two-layer cells are all the ice
    // it has.
    EXPECT_EQ(iceOf(at(161), 2), 100);
    Counts seeds;
    for (const LevelFacts& f : range->levels()) {
        if (!f.seeds.empty()) seeds[f.level] = static_cast<int>(f.seeds.size());
    }
    EXPECT_EQ(seeds, (Counts{{130, 5}, {136, 3}, {145, 2}, {151, 4}, {159, 4}, {166, 3}, {171, 3}, {189, 4}, {192, 3}}))
        << "seeds";
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.seeds.empty() && f.count(9) > 0; }), (Levels{145, 151}))
        << "seeds with diamonds";
    EXPECT_EQ(where([](const LevelFacts& f) { return !f.seeds.empty() && !f.ice.empty(); }), Levels{166})
        << "seeds with ice";
}

TEST_F(Levels0129To0192Test, FirstLevelOfEachFeature) {
    // Loads the levels before this range as well, to show that none of them has one of the four
    // features joined in the condition. Giving an earlier level a fall of 5, for instance, fails
    // here although this range is unchanged.
    CatalogueRange earlier(1, 128);
    EXPECT_EQ(earlier.where([](const LevelFacts& f) {
                  return f.fall == 5 || f.slime == 100 ||
                         std::any_of(f.ice.begin(), f.ice.end(), [](const auto& i) { return i.value == 2; }) ||
                         (!f.seeds.empty() && f.count(9) > 0);
              }),
              Levels{})
        << "features new here";
    // These numbers must agree with the lists in the other tests. The first level with a fall of
    // 10 is 141, the head of its list in Distributions, so changing that level means editing both
    // places.
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(7) > 0; }), 129) << "dark";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.slime > 0; }), 129) << "slime";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.twoColor > 0; }), 129) << "two-colour";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(0) > 0; }), 130) << "kept empty";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return !f.seeds.empty(); }), 130) << "seeds";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return iceOf(f, 1) > 0; }), 135) << "one-layer ice";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.fall == 10; }), 141) << "raw 10 per fall";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.namesEveryCell(); }), 142) << "every cell";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return iceOf(f, 2) > 0; }), 142) << "two-layer ice";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.count(9) > 0; }), 145) << "diamonds";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.slime == 100; }), 150) << "all slime";
    EXPECT_EQ(range->first([](const LevelFacts& f) { return f.fall == 5; }), 172) << "raw 5 per fall";
}

// One row of expected figures for the test below. The initialisers are positional, so the order of
// the fields is part of the table: exchanging two int fields would still compile and compare the
// wrong figures.
struct Telling {
    int level;
    int rows;
    int shots;
    int fall;
    bool flagA;
    bool flagB;
    int slime;
    int twoColor;
    int stars[3];
    std::vector<int> colors;
    // Counts named cells only. Level 145 has 174 here out of 16 x 11 = 176; the two left over are
    // its seed cells.
    Counts codes;
    int ice1;
    int ice2;
    int seeds;
};

TEST_F(Levels0129To0192Test, LevelsGivenInFull) {
    const Telling table[] = {
        {142, 18, 50, 10, false, false, 0, 0, {168, 675, 964}, {2, 1, 3}, {{0, 26}, {2, 47}, {3, 38}, {4, 42}, {7, 45}},
         10, 41, 0},
        {145, 16, 40, 10, true, false, 0, 20, {269, 1079, 1541}, {2, 1, 3}, {{1, 36}, {2, 34}, {4, 38}, {6, 32}, {9, 34}},
         0, 0, 2},
        {150, 20, 55, 10, false, true, 100, 0, {179, 719, 1027}, {0, 2, 1, 5, 3},
         {{0, 21}, {1, 31}, {3, 56}, {4, 38}, {6, 30}, {7, 44}}, 0, 0, 0},
        {166, 14, 45, 3, false, false, 0, 0, {255, 1021, 1459}, {4, 2, 1, 5},
         {{0, 27}, {2, 14}, {3, 22}, {5, 18}, {6, 14}, {7, 22}}, 14, 8, 3},
        {172, 16, 40, 5, false, false, 0, 0, {223, 895, 1279}, {0, 4, 2, 1}, {{0, 5}, {4, 16}, {6, 29}, {9, 23}}, 0, 11, 0},
        {190, 18, 60, 3, true, false, 100, 100, {195, 780, 1114}, {0, 4, 2, 1, 5, 3}, {{0, 81}}, 0, 0, 0},
    };
    for (const Telling& t : table) {
        const LevelFacts& f = at(t.level);
        SCOPED_TRACE("level " + std::to_string(t.level));
        EXPECT_EQ(f.rows, t.rows) << "rows";
        EXPECT_EQ(f.shots, t.shots) << "shots";
        EXPECT_EQ(f.fall, t.fall) << "fall";
        EXPECT_EQ(f.flagA, t.flagA) << "first flag";
        EXPECT_EQ(f.flagB, t.flagB) << "second flag";
        EXPECT_EQ(f.slime, t.slime) << "slime";
        EXPECT_EQ(f.twoColor, t.twoColor) << "two-colour";
        EXPECT_EQ(std::vector<int>({f.star1, f.star2, f.star3}), std::vector<int>(t.stars, t.stars + 3)) << "stars";
        EXPECT_EQ(f.colors, t.colors) << "colour list";
        Counts codes;
        // A code that no cell uses gets no entry, so equality also rejects codes missing from the
        // expected row. The cell position is not compared, which means that moving a bubble goes
        // unnoticed by this count.
        for (const auto& [cell, code] : f.cells) ++codes[code];
        EXPECT_EQ(codes, t.codes) << "explicit cells by code";
        EXPECT_EQ(iceOf(f, 1), t.ice1) << "one-layer ice";
        EXPECT_EQ(iceOf(f, 2), t.ice2) << "two-layer ice";
        EXPECT_EQ(static_cast<int>(f.seeds.size()), t.seeds) << "seeds";
    }
    const LevelFacts& l145 = at(145);
    // The lower eight rows of level 145 copy the upper eight, unnamed cells included, since -1 is
    // compared like a code. An edit to row 2 has to be made in row 10 as well.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 11; ++col) {
            EXPECT_EQ(l145.codeAt(row, col), l145.codeAt(row + 8, col)) << "level 145 repeats row " << row;
        }
    }
    EXPECT_EQ(l145.codeAt(0, 5), -1);
    EXPECT_EQ(l145.codeAt(8, 5), -1);
    EXPECT_EQ(l145.explicitCells(), 174);
    // The pairs hold row first and column second, in the stored order, so these checks fix the
    // sequence as well as the places.
    std::vector<std::pair<int, int>> seeds145, ice172;
    for (const auto& s : l145.seeds) seeds145.push_back({s.row, s.col});
    EXPECT_EQ(seeds145, (std::vector<std::pair<int, int>>{{0, 5}, {8, 5}})) << "level 145 seeds";
    for (const auto& i : at(172).ice) ice172.push_back({i.row, i.col});
    EXPECT_EQ(ice172, (std::vector<std::pair<int, int>>{{3, 3}, {4, 0}, {4, 1}, {4, 3}, {5, 0}, {5, 2}, {5, 3}, {5, 4},
                                                        {5, 5}, {6, 3}, {7, 3}}))
        << "level 172 ice";
    std::vector<std::pair<int, int>> seeds166;
    for (const auto& s : at(166).seeds) seeds166.push_back({s.row, s.col});
    EXPECT_EQ(seeds166, (std::vector<std::pair<int, int>>{{8, 4}, {8, 6}, {10, 5}})) << "level 166 seeds";
}

// Levels whose explicit cells the second design of levels 26-100 places again.
TEST_F(Levels0129To0192Test, LayoutsSharedWithTheSecondDesign) {
    // The codes are literals, so this test fixes this range's side of the sharing. A deliberate
    // change to one of these layouts needs its row here updated too.
    struct Shared {
        int level;
        Counts codes;
        std::vector<int> colors;  // empty: not shared
    };
    const Shared shared[] = {
        {131, {{0, 40}, {2, 12}, {4, 12}, {5, 12}, {6, 8}, {7, 4}}, {4, 1, 5, 3}},
        {134, {{0, 3}, {1, 18}, {3, 16}, {4, 16}, {7, 12}}, {}},
        {135, {{0, 47}, {7, 10}}, {4, 2, 5, 3}},
        {136, {{0, 29}, {2, 20}, {4, 22}, {6, 17}, {7, 8}}, {1, 5, 3}},
        {137, {{0, 47}, {1, 23}, {2, 16}, {3, 6}, {4, 9}, {5, 21}, {6, 9}}, {0, 4, 2, 1, 5, 3}},
        {143, {{0, 8}, {2, 16}, {4, 14}, {6, 12}, {7, 24}}, {}},
        {146, {{0, 25}, {1, 18}, {3, 12}, {6, 12}, {9, 12}}, {0, 2, 5}},
        {149, {{2, 12}, {4, 14}, {5, 12}, {6, 12}, {7, 12}}, {4, 1, 5, 3}},
        {155, {{1, 24}, {4, 11}, {5, 15}, {6, 15}, {7, 19}}, {0, 4, 5, 3}},
        {158, {{5, 36}, {6, 38}}, {4, 2, 1, 5}},
        {167, {{1, 17}, {2, 21}, {4, 42}, {9, 20}}, {0, 1, 3}},
        {185, {{0, 2}, {2, 43}, {7, 8}}, {0, 2, 5, 3}},
    };
    for (const Shared& s : shared) {
        const LevelFacts& f = at(s.level);
        Counts codes;
        for (const auto& [cell, code] : f.cells) ++codes[code];
        EXPECT_EQ(codes, s.codes) << "level " << s.level << " explicit cells by code";
        // Levels 134 and 143 have an empty list in the table, and their own colours are then left
        // unchecked instead of being compared with nothing.
        if (!s.colors.empty()) {
            EXPECT_EQ(f.colors, s.colors) << "level " << s.level << " colour list";
        }
    }
    for (int level : {146, 155, 158, 167}) EXPECT_EQ(at(level).rows, 16) << "level " << level << " rows";
    EXPECT_EQ(at(136).rows, 14) << "level 136 rows";
}

}  // namespace
