#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "LevelFacts.h"
#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "levels/LevelCase.h"
#include "levels/LevelsTest.h"

namespace {

class CatalogueFillTest : public LevelsTest {
protected:
    // A level built right after seeding, as the scene builds it.
    std::unique_ptr<RandomLevelInitializer> build(int level) {
        srand48(kSeed);
        return std::unique_ptr<RandomLevelInitializer>(
            dynamic_cast<RandomLevelInitializer*>(LevelCase::getInstance()->GetLevelByIndex(level, 1)));
    }
    std::unique_ptr<RandomLevelInitializer> fill(int level) {
        auto made = build(level);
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
    for (int number : {1, 3, 68, 97, 113, 120, 142, 166, 215, 233, 287, 368, 371, 549, 553, 558, 597, 600, 604, 607, 615, 619, 650, 651, 676, 683, 693, 700, 736, 737, 750, 760, 770, 780, 794, 800, 814}) {
        SCOPED_TRACE("level " + std::to_string(number));
        auto level = fill(number);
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
    for (int number : {4, 31, 42, 53, 66, 72, 75, 86, 95, 153, 240}) {
        auto level = fill(number);
        EXPECT_GT(level->m_twoColorPercent, 0) << "level " << number;
        // Balls left in the scene by an earlier level show no colour; only shown bubbles count.
        EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0 && b->GetSecondaryColor() != 0; }), 0)
            << "level " << number;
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

TEST_F(CatalogueFillTest, EveryBuiltLevelFillsItsRows) {
    int built = 0;
    for (int number = 1; number <= 1450; ++number) {
        std::unique_ptr<RandomLevelInitializer> level(
            dynamic_cast<RandomLevelInitializer*>(LevelCase::getInstance()->GetLevelByIndex(number, 1)));
        if (!level) continue;
        ++built;
        level->SetLevel(&scene());
        const LevelFacts facts = LevelFacts::read(number, *level);
        EXPECT_EQ(count([](Ball* b) { return b->GetColor() != 0; }), facts.filled()) << "level " << number;
    }
    EXPECT_GE(built, 256);
}

}  // namespace
