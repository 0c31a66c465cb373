#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "LevelFacts.h"
#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "levels/LevelCase.h"
#include "levels/LevelsTest.h"

namespace {

class CatalogueFillTest : public LevelsTest {
protected:
    // A level built right after seeding, as the scene builds it; group 0 gives the second design of 1-100.
    std::unique_ptr<RandomLevelInitializer> build(int level, int group = 1) {
        srand48(kSeed);
        return std::unique_ptr<RandomLevelInitializer>(
            dynamic_cast<RandomLevelInitializer*>(LevelCase::getInstance()->GetLevelByIndex(level, group)));
    }
    std::unique_ptr<RandomLevelInitializer> fill(int level, int group = 1) {
        auto made = build(level, group);
        made->SetLevel(&scene());
        return made;
    }
    static int shown(const RandomLevelInitializer& level, int code) {
        return code >= 1 && code <= 6 ? level.m_colorRemap.at(code - 1) + 1 : code;
    }
    int count(const std::function<bool(Ball*)>& test) {
        int n = 0;
        for (const auto& [row, columns] : scene().GetBubbles()) {
            for (const auto& [col, ball] : columns) n += test(ball) ? 1 : 0;
        }
        return n;
    }
    Ball* at(int row, int col) { return scene().GetBubbleAtIndex(row, col, false); }
};

// The levels given cell for cell: after a seeded fill the board is the layout through the shuffle.
TEST_F(CatalogueFillTest, GivenLevelsFillToTheirLayout) {
    const struct {
        int group;
        std::vector<int> levels;
    } given[] = {
        {1, {1, 3, 68, 97, 113, 120, 142, 166, 215, 233, 287, 368, 371, 549, 553, 558, 597, 600, 604, 607, 615, 619, 650, 651, 676, 683,
             693, 700, 736, 737, 750, 760, 770, 780, 794, 800, 814, 815, 821, 852, 902, 913, 972, 1000, 1024,
              1071, 1081, 1087, 1097, 1112, 1124, 1136, 1170, 1198, 1199,
             1211, 1230, 1233, 1253, 1261, 1295, 1300, 1301, 1303, 1333, 1334, 1365, 1379, 1382, 1390, 1419,
              1437}},
        {0, {1, 13, 41, 42, 56, 74, 79, 100}},
    };
    for (const auto& design : given) {
        for (int number : design.levels) {
            SCOPED_TRACE((design.group == 0 ? "second design level " : "level ") + std::to_string(number));
            auto level = fill(number, design.group);
            const LevelFacts facts = LevelFacts::read(number, *level);
            std::set<int> list;
            for (int v : level->m_colors) list.insert(v + 1);
            for (int row = 0; row < facts.rows; ++row) {
                for (int col = 0; col < LevelFacts::kColumns; ++col) {
                    const int code = facts.codeAt(row, col);
                    Ball* ball = at(row, col);
                    if (code == 0) {
                        EXPECT_TRUE(ball == nullptr || ball->GetColor() == 0) << row << "," << col;
                        continue;
                    }
                    ASSERT_NE(ball, nullptr) << row << "," << col;
                    if (code > 0) {
                        EXPECT_EQ(ball->GetColor(), shown(*level, code)) << row << "," << col;
                        EXPECT_EQ(ball->GetSecondaryColor(), 0) << row << "," << col;
                    } else {
                        EXPECT_EQ(list.count(ball->GetColor()), 1u) << row << "," << col;
                    }
                }
            }
        }
    }
}

// Ice lands only on colours 1-8: the second design's level 79 lays two of its ice cells on diamonds,
// which start without ice, while every other ice cell takes its layer.
TEST_F(CatalogueFillTest, SecondDesignSeventyNineLeavesItsDiamondsWithoutIce) {
    auto level = fill(79, 0);
    const LevelFacts facts = LevelFacts::read(79, *level);
    int onDiamonds = 0;
    for (const auto& o : facts.ice) {
        Ball* ball = at(o.row, o.col);
        ASSERT_NE(ball, nullptr) << o.row << "," << o.col;
        if (facts.codeAt(o.row, o.col) == 9) {
            ++onDiamonds;
            EXPECT_EQ(ball->GetColor(), 9);
            EXPECT_EQ(ball->GetIceLevel(), 0) << o.row << "," << o.col;
        } else {
            EXPECT_EQ(ball->GetIceLevel(), o.value) << o.row << "," << o.col;
        }
    }
    EXPECT_EQ(onDiamonds, 2);
}

// Slime of 100 %: picks repeat and are spent on dark cells and cells kept empty, so not every bubble
// is slimed, and none of the dark bubbles is.
TEST_F(CatalogueFillTest, SecondDesignFullSlimeLeavesDarkBubblesAndSomeOthersClean) {
    for (int number : {52, 55}) {
        auto level = fill(number, 0);
        ASSERT_EQ(level->m_slimePercent, 100) << number;
        const int plain = count([](Ball* b) { return b->GetColor() >= 1 && b->GetColor() <= 6; });
        const int slimed = count([](Ball* b) { return b->GetColor() != 0 && b->GetIsSlime(); });
        EXPECT_GT(slimed, 0) << number;
        EXPECT_LT(slimed, plain) << number;
        EXPECT_EQ(count([](Ball* b) { return b->GetColor() == 7 && b->GetIsSlime(); }), 0) << number;
    }
}

TEST_F(CatalogueFillTest, LevelOneFillsExactly) {
    auto level = fill(1);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0; }), 102);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == shown(*level, 1); }), 36);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == shown(*level, 4); }), 43);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == shown(*level, 5); }), 23);
    EXPECT_EQ(count([](Ball* b) { return b->GetSecondaryColor() != 0; }), 0);
    EXPECT_EQ(level->GetScorePerPop(), 10);
    EXPECT_EQ(level->GetScorePerFall(), 100);
    EXPECT_EQ(level->GetStar1Score(), 2130);
    EXPECT_EQ(level->GetStar2Score(), 8530);
    EXPECT_EQ(level->GetStar3Score(), 12190);
}

TEST_F(CatalogueFillTest, LevelThreeKeepsItsBoxColourOffTheRandomCells) {
    auto level = fill(3);
    const LevelFacts facts = LevelFacts::read(3, *level);
    const int box = shown(*level, 2);
    int boxCells = 0;
    for (int row = 0; row < facts.rows; ++row) {
        for (int col = 0; col < LevelFacts::kColumns; ++col) {
            Ball* ball = at(row, col);
            if (facts.codeAt(row, col) == 2) {
                ++boxCells;
                EXPECT_EQ(ball->GetColor(), box);
            } else if (facts.codeAt(row, col) == -1) {
                EXPECT_NE(ball->GetColor(), box) << row << "," << col;
            }
        }
    }
    EXPECT_EQ(boxCells, 34);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() == 7; }), 11);
    EXPECT_EQ(level->GetStar1Score(), 1910);
    EXPECT_EQ(level->GetStar2Score(), 7660);
    EXPECT_EQ(level->GetStar3Score(), 10950);
}

TEST_F(CatalogueFillTest, TwoColourPicksOnFullyNamedLevelsLeaveNoSecondColour) {
    const struct {
        int level;
        int group;
    } full[] = {{4, 1}, {31, 1}, {42, 1}, {53, 1}, {66, 1}, {72, 1}, {75, 1}, {86, 1}, {95, 1}, {153, 1}, {240, 1},
                {1136, 1}, {1146, 1}, {1, 0}, {74, 0}};
    for (const auto& f : full) {
        auto level = fill(f.level, f.group);
        EXPECT_GT(level->m_twoColorPercent, 0) << "level " << f.level << " group " << f.group;
        // Balls left in the scene by an earlier level show no colour; only shown bubbles count.
        EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0 && b->GetSecondaryColor() != 0; }), 0)
            << "level " << f.level << " group " << f.group;
    }
}

// Ice on unnamed cells lies on the bubble the random fill colours from the list: level 17's
// one layer, level 371's one and two layers between its dark columns.
TEST_F(CatalogueFillTest, IceOnUnnamedCellsCoversRandomlyColouredBubbles) {
    const struct {
        int level;
        size_t ice;
    } cases[] = {{17, 16}, {371, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto level = fill(c.level);
        std::set<int> list;
        for (int v : level->m_colors) list.insert(v + 1);
        ASSERT_EQ(level->m_iceCells.size(), c.ice);
        const LevelFacts facts = LevelFacts::read(c.level, *level);
        for (const auto& [layers, cell] : level->m_iceCells) {
            const int row = static_cast<int>(cell.x);
            const int col = static_cast<int>(cell.y);
            EXPECT_EQ(facts.codeAt(row, col), -1);
            Ball* ball = at(row, col);
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->GetIceLevel(), layers);
            EXPECT_EQ(list.count(ball->GetColor()), 1u);
        }
    }
}

TEST_F(CatalogueFillTest, LevelFiftyThreeMakesNineSlimePicks) {
    auto level = build(53);
    EXPECT_EQ(LevelFacts::read(53, *level).filled(), 82);
    EXPECT_EQ(RandomLevelInitializer::PickCount(82, level->m_slimePercent), 9);
    // Without its second-colour picks the draws are countable: shuffle, one colour a cell, two a pick.
    level->m_twoColorPercent = 0;
    level->SetLevel(&scene());
    const long next = lrand48();
    srand48(kSeed);
    for (int i = 0; i < 6 + 82 + 9 * 2; ++i) lrand48();
    EXPECT_EQ(next, lrand48());
    EXPECT_LE(count([](Ball* b) { return b->GetIsSlime(); }), 9);
    EXPECT_EQ(count([](Ball* b) { return b->GetIsSlime() && (b->GetColor() < 1 || b->GetColor() > 6); }), 0);
}

// A full board whose second colours land only on its randomly coloured cells, with six countdowns.
TEST_F(CatalogueFillTest, LevelFiveFiftyThreeFillsEveryCellAndKeepsSecondColoursOffItsLayout) {
    auto level = build(553);
    const LevelFacts facts = LevelFacts::read(553, *level);
    ASSERT_EQ(facts.filled(), 154);
    const int picks = RandomLevelInitializer::PickCount(154, level->m_twoColorPercent);
    EXPECT_EQ(picks, 31);
    level->SetLevel(&scene());
    std::set<int> list;
    for (int v : level->m_colors) list.insert(v + 1);
    int twoColoured = 0;
    for (int row = 0; row < facts.rows; ++row) {
        for (int col = 0; col < LevelFacts::kColumns; ++col) {
            Ball* ball = at(row, col);
            ASSERT_TRUE(ball != nullptr && ball->GetColor() != 0) << row << "," << col;
            if (ball->GetSecondaryColor() == 0) continue;
            ++twoColoured;
            EXPECT_EQ(facts.codeAt(row, col), -1) << row << "," << col;
            EXPECT_NE(ball->GetSecondaryColor(), ball->GetColor()) << row << "," << col;
            EXPECT_EQ(list.count(ball->GetSecondaryColor()), 1u) << row << "," << col;
        }
    }
    EXPECT_GT(twoColoured, 0);
    EXPECT_LE(twoColoured, picks);
    std::multiset<int> turns;
    for (const auto& [id, data] : scene().GetTurnBubbleManager()->GetTurnBubbles()) turns.insert(data.turns);
    EXPECT_EQ(turns, (std::multiset<int>{4, 4, 7, 7, 9, 9}));
}

// Every feature of its range on one board: ice of both layers on a colour the list lacks, seeds on
// random cells, slime that never lands on two layers of ice nor on dark bubbles or black holes.
TEST_F(CatalogueFillTest, LevelSixHundredAppliesEveryOverlayWhereItLies) {
    auto level = fill(600);
    const LevelFacts facts = LevelFacts::read(600, *level);
    ASSERT_EQ(facts.filled(), 194);
    for (const auto& o : facts.ice) {
        Ball* ball = at(o.row, o.col);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->GetColor(), shown(*level, 4)) << o.row << "," << o.col;
        EXPECT_EQ(ball->GetIceLevel(), o.value) << o.row << "," << o.col;
    }
    // A snow pick on a seeded bubble puts its water out.
    for (const auto& o : facts.seeds) {
        Ball* ball = at(o.row, o.col);
        EXPECT_TRUE(ball->GetSpreadingType() == 1 || ball->GetIsSnow()) << o.row << "," << o.col;
    }
    EXPECT_LE(count([](Ball* b) { return b->GetColor() != 0 && b->GetSpreadingType() != 0; }), 5);
    EXPECT_EQ(count([](Ball* b) { return b->GetIsSlime() && (b->GetIceLevel() == 2 || b->GetColor() > 6); }), 0);
    EXPECT_EQ(count([](Ball* b) { return b->GetIsSnow() && b->GetColor() > 6; }), 0);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() == 12; }), 4);
    EXPECT_EQ(scene().GetTurnBubbleManager()->GetTurnBubbles().size(), 4u);
}

// One colour, every cell named: the board is the layout at every start, and each bubble pays 1,000.
TEST_F(CatalogueFillTest, LevelSixHundredSevenFillsToItsLayoutAlone) {
    auto level = fill(607);
    EXPECT_EQ(level->GetScorePerPop(), 1000);
    EXPECT_EQ(level->GetScorePerFall(), 1000);
    ASSERT_EQ(level->m_colors.size(), 1u);
    const int only = level->m_colors[0] + 1;
    EXPECT_EQ(only, shown(*level, 5));
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0; }), 120);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == only; }), 42);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() == 7; }), 78);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0 && b->GetSecondaryColor() != 0; }), 0);
}

// A list of one colour: the random cells all take it, and the two-colour percentage of 50 makes no pick.
TEST_F(CatalogueFillTest, LevelSixFiftyOneDrawsItsOneColourAndNoSecondColour) {
    auto level = fill(651);
    ASSERT_EQ(level->m_twoColorPercent, 50);
    const int only = shown(*level, 5);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == only; }), 114);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == shown(*level, 3); }), 48);
    EXPECT_EQ(count([&](Ball* b) { return b->GetColor() == shown(*level, 6); }), 14);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0 && b->GetSecondaryColor() != 0; }), 0);
}

// Every cell named: a seed on its cell left empty gives no spreading water, the other seven take effect.
TEST_F(CatalogueFillTest, LevelSevenFiftyLeavesItsSeedOnAnEmptyCellWithoutWater) {
    auto level = fill(750);
    ASSERT_EQ(level->m_spreadingSeeds.size(), 8u);
    Ball* empty = at(2, 4);
    EXPECT_TRUE(empty == nullptr || (empty->GetColor() == 0 && empty->GetSpreadingType() == 0));
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0; }), 99);
    int watered = 0;
    for (const auto& [type, cell] : level->m_spreadingSeeds) {
        Ball* ball = at(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (ball == nullptr || ball->GetColor() == 0) continue;
        ++watered;
        // Snow that a pick lays on a seeded bubble puts its water out.
        EXPECT_TRUE(ball->GetSpreadingType() == 1 || ball->GetIsSnow()) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(watered, 7);
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0 && b->GetSecondaryColor() != 0; }), 0);
}

// The picks a percentage makes are of N, the cells the fill covers (every cell not kept empty, named
// or not), rounded up: 1002 keeps none of its 95 cells empty, 940 fills all 165 for 1 % of snow.
TEST_F(CatalogueFillTest, PicksOfTheLaterStretchAreTakenOfTheCellsTheFillCovers) {
    struct Case {
        int level;
        int RandomLevelInitializer::*percent;
        int covered;
        int picks;
    };
    const Case cases[] = {
        {815, &RandomLevelInitializer::m_slimePercent, 165, 17},
        {815, &RandomLevelInitializer::m_twoColorPercent, 165, 165},
        {831, &RandomLevelInitializer::m_slimePercent, 146, 59},
        {831, &RandomLevelInitializer::m_twoColorPercent, 146, 88},
        {940, &RandomLevelInitializer::m_snowPercent, 165, 2},
        {1002, &RandomLevelInitializer::m_slimePercent, 95, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto level = build(c.level);
        const int covered = LevelFacts::read(c.level, *level).filled();
        EXPECT_EQ(covered, c.covered);
        EXPECT_EQ(RandomLevelInitializer::PickCount(covered, (*level).*c.percent), c.picks);
    }
}

// 815 read back through the record: the setters store ten times what the level passes; of its 165
// bubbles only the 61 on randomly filled cells can keep the second colour its 165 picks give.
TEST_F(CatalogueFillTest, LevelEightFifteenStoresItsScoresAndKeepsSecondColoursOffItsLayout) {
    auto level = fill(815);
    EXPECT_EQ(level->GetStar1Score(), 3500);
    EXPECT_EQ(level->GetStar2Score(), 7500);
    EXPECT_EQ(level->GetStar3Score(), 12500);
    EXPECT_EQ(level->GetScorePerPop(), 10);
    EXPECT_EQ(level->GetScorePerFall(), 30);
    EXPECT_EQ(level->m_limitType, 0);
    EXPECT_EQ(level->m_goalType, 1);
    EXPECT_EQ(level->m_shots, 45);
    const LevelFacts facts = LevelFacts::read(815, *level);
    EXPECT_EQ(facts.rows * LevelFacts::kColumns - facts.explicitCells(), 61);
    int twoColoured = 0;
    for (int row = 0; row < facts.rows; ++row) {
        for (int col = 0; col < LevelFacts::kColumns; ++col) {
            Ball* ball = at(row, col);
            ASSERT_NE(ball, nullptr) << row << "," << col;
            if (ball->GetSecondaryColor() == 0) continue;
            ++twoColoured;
            EXPECT_EQ(facts.codeAt(row, col), -1) << row << "," << col;
        }
    }
    EXPECT_GT(twoColoured, 0);
}

// A countdown on a kept-empty cell finds no bubble and is skipped; the level's others are made.
TEST_F(CatalogueFillTest, LevelNineOTwoSkipsItsCountdownOnAKeptEmptyCell) {
    auto level = fill(902);
    ASSERT_EQ(level->m_turnCells.size(), 13u);
    EXPECT_EQ(at(10, 2), nullptr);
    std::multiset<int> turns;
    for (const auto& [id, data] : scene().GetTurnBubbleManager()->GetTurnBubbles()) turns.insert(data.turns);
    EXPECT_EQ(turns, (std::multiset<int>{4, 4, 4, 6, 6, 6, 9, 9, 9, 9, 9, 9}));
}

// 890's only countdown lies on its kept-empty corner: the level has no countdown bubble at all.
TEST_F(CatalogueFillTest, LevelEightNinetyHasNoCountdownBubble) {
    auto level = fill(890);
    ASSERT_EQ(level->m_turnCells.size(), 1u);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_TRUE(scene().GetTurnBubbleManager()->GetTurnBubbles().empty());
}

// Ice takes on dark bubbles: two layers on one of 909's, one on two more.
TEST_F(CatalogueFillTest, LevelNineONineIcesThreeDarkBubbles) {
    fill(909);
    for (auto [row, col, layers] : {std::tuple{3, 5, 2}, std::tuple{11, 2, 1}, std::tuple{11, 8, 1}}) {
        Ball* ball = at(row, col);
        ASSERT_NE(ball, nullptr) << row << "," << col;
        EXPECT_EQ(ball->GetColor(), 7) << row << "," << col;
        EXPECT_EQ(ball->GetIceLevel(), layers) << row << "," << col;
    }
    EXPECT_EQ(count([](Ball* b) { return b->GetColor() == 7 && b->GetIceLevel() > 0; }), 3);
}

// A seed on a dark bubble or a diamond gives no water (849, 917, 924); the fill resets water, so one
// board serves every level.
TEST_F(CatalogueFillTest, SeedsOnDarkBubblesAndDiamondsGiveNoWater) {
    for (auto [number, row, col, colour] : {std::tuple{849, 10, 1, 9}, std::tuple{917, 2, 0, 7},
                                            std::tuple{917, 5, 10, 7}, std::tuple{917, 14, 1, 7},
                                            std::tuple{924, 5, 1, 7}}) {
        SCOPED_TRACE("level " + std::to_string(number));
        auto level = fill(number);
        bool listed = false;
        for (const auto& [type, cell] : level->m_spreadingSeeds) {
            listed = listed || (static_cast<int>(cell.x) == row && static_cast<int>(cell.y) == col);
        }
        EXPECT_TRUE(listed) << row << "," << col;
        Ball* ball = at(row, col);
        ASSERT_NE(ball, nullptr) << row << "," << col;
        EXPECT_EQ(ball->GetColor(), colour) << row << "," << col;
        EXPECT_EQ(ball->GetSpreadingType(), 0) << row << "," << col;
    }
}

// One cell may carry ice, a seed and a countdown at once, and gets each: 871's row 8.
TEST_F(CatalogueFillTest, LevelEightSeventyOneStacksIceWaterAndCountdownsOnRowEight) {
    fill(871);
    const auto& counting = scene().GetTurnBubbleManager()->GetTurnBubbles();
    EXPECT_EQ(counting.size(), 10u);
    for (const auto& [id, data] : counting) EXPECT_EQ(data.turns, 4);
    for (int col = 0; col < LevelFacts::kColumns; ++col) {
        Ball* ball = at(8, col);
        ASSERT_NE(ball, nullptr) << col;
        EXPECT_EQ(ball->GetIceLevel(), col % 2 == 0 ? 2 : 1) << col;
        EXPECT_EQ(ball->GetSpreadingType(), 1) << col;
        EXPECT_EQ(counting.count(ball->GetUID()), col >= 3 && col <= 7 ? 1u : 0u) << col;
    }
}

TEST_F(CatalogueFillTest, LevelFortyFourBuiltTwiceKeepsItsValuesNotItsColours) {
    srand48(kSeed);
    std::set<int> boxColours;
    LevelFacts first;
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<RandomLevelInitializer> level(
            dynamic_cast<RandomLevelInitializer*>(LevelCase::getInstance()->GetLevelByIndex(44, -1)));
        const LevelFacts facts = LevelFacts::read(44, *level);
        if (i == 0) first = facts;
        EXPECT_EQ(facts.rows, first.rows);
        EXPECT_EQ(facts.shots, first.shots);
        EXPECT_EQ(facts.star3, first.star3);
        EXPECT_EQ(facts.cells, first.cells);
        const int box = shown(*level, 4);
        EXPECT_EQ(level->m_cellsByColor.at(box).size(), 69u);
        boxColours.insert(box);
    }
    EXPECT_GT(boxColours.size(), 1u);
}

// The record holds ten times each threshold passed, in the order written, rising or not.
TEST_F(CatalogueFillTest, ThresholdsOfTheLastLevelsAreKeptTenfoldAsWritten) {
    struct Case {
        int level, star1, star2, star3;
    };
    for (const Case& c : {Case{1325, 57180, 22870, 32020}, Case{1365, 89000, 12000, 16000},
                          Case{1327, 940, 3760, 5270}, Case{1359, 30000, 140000, 160000}}) {
        auto level = build(c.level);
        EXPECT_EQ(level->GetStar1Score(), c.star1) << "level " << c.level;
        EXPECT_EQ(level->GetStar2Score(), c.star2) << "level " << c.level;
        EXPECT_EQ(level->GetStar3Score(), c.star3) << "level " << c.level;
    }
}

// 142 of 154 cells named, codes 1, 4 and 5 outside its list: second colours survive only on the 12
// randomly coloured cells, and those cells and their second colours take list colours alone.
TEST_F(CatalogueFillTest, LevelTwelveSixteenKeepsSecondColoursAndListColoursOffItsLayout) {
    auto level = build(1216);
    const LevelFacts facts = LevelFacts::read(1216, *level);
    ASSERT_EQ(facts.filled(), 154);
    EXPECT_EQ(RandomLevelInitializer::PickCount(154, level->m_twoColorPercent), 93);
    level->SetLevel(&scene());
    std::set<int> list;
    for (int v : level->m_colors) list.insert(v + 1);
    int random = 0;
    for (int row = 0; row < facts.rows; ++row) {
        for (int col = 0; col < LevelFacts::kColumns; ++col) {
            Ball* ball = at(row, col);
            ASSERT_NE(ball, nullptr) << row << "," << col;
            const int code = facts.codeAt(row, col);
            if (code > 0) {
                EXPECT_EQ(ball->GetColor(), shown(*level, code)) << row << "," << col;
                EXPECT_EQ(ball->GetSecondaryColor(), 0) << row << "," << col;
                continue;
            }
            ++random;
            EXPECT_EQ(list.count(ball->GetColor()), 1u) << row << "," << col;
            if (ball->GetSecondaryColor() != 0) {
                EXPECT_EQ(list.count(ball->GetSecondaryColor()), 1u) << row << "," << col;
            }
        }
    }
    EXPECT_EQ(random, 12);
    for (int code : {1, 4, 5}) EXPECT_EQ(list.count(shown(*level, code)), 0u) << "code " << code;
}

// Two list colours: every second colour is the list's other colour, while the layout's own colours
// lie outside the list.
TEST_F(CatalogueFillTest, TwoColourListsGiveEachTwoColouredBubbleBoth) {
    for (int number : {1308, 1329, 1391}) {
        SCOPED_TRACE("level " + std::to_string(number));
        auto level = fill(number);
        ASSERT_EQ(level->m_colors.size(), 2u);
        const std::set<int> list{level->m_colors[0] + 1, level->m_colors[1] + 1};
        const int twoColoured = count([&list](Ball* b) {
            return b->GetColor() != 0 && b->GetSecondaryColor() != 0 && list.count(b->GetColor()) == 1 &&
                   list.count(b->GetSecondaryColor()) == 1 && b->GetColor() != b->GetSecondaryColor();
        });
        EXPECT_GT(twoColoured, 0);
        EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0 && b->GetSecondaryColor() != 0; }), twoColoured);
    }
}

// Level 1374 puts a countdown on two iced cells: each keeps its ice and becomes a countdown bubble.
TEST_F(CatalogueFillTest, LevelThirteenSeventyFourCountsDownOnIce) {
    auto level = fill(1374);
    const LevelFacts facts = LevelFacts::read(1374, *level);
    const auto& counting = scene().GetTurnBubbleManager()->GetTurnBubbles();
    EXPECT_EQ(counting.size(), 8u);
    int both = 0;
    for (const auto& o : facts.turns) {
        Ball* ball = at(o.row, o.col);
        ASSERT_NE(ball, nullptr);
        ASSERT_EQ(counting.count(ball->GetUID()), 1u) << o.row << "," << o.col;
        EXPECT_EQ(counting.at(ball->GetUID()).turns, 5);
        both += ball->GetIceLevel() > 0 ? 1 : 0;
    }
    EXPECT_EQ(both, 2);
}

TEST_F(CatalogueFillTest, EveryBuiltLevelFillsItsRows) {
    int built = 0;
    for (int group : {1, 0}) {
        // Group 0 builds the second design of levels 1-100; past them it builds the main levels again.
        const int last = group == 0 ? 100 : 1450;
        for (int number = 1; number <= last; ++number) {
            std::unique_ptr<RandomLevelInitializer> level(
                dynamic_cast<RandomLevelInitializer*>(LevelCase::getInstance()->GetLevelByIndex(number, group)));
            if (!level) continue;
            ++built;
            level->SetLevel(&scene());
            const LevelFacts facts = LevelFacts::read(number, *level);
            EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0; }), facts.filled()) << "level " << number << " group " << group;
        }
    }
    EXPECT_GE(built, 256 + 100);
}

}  // namespace
