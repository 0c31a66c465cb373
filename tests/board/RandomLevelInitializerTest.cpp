/*
 * Checks how a level record fills the board: the colour shuffle, the percentage picks, explicit
 * cells, and the layers of ice, seeds, slime, candy, snow, dolls and countdowns. A test builds a
 * record, sets cells and percentages on it, then calls SetLevel on the scene and inspects the
 * resulting bubbles. The shuffle happens when a record is constructed and draws from the
 * process-wide generator, so seeding has to come before construction for a repeatable board. The
 * last two tests cover the root record, which clears bubbles instead of filling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "BoardTest.h"
#include "board/Ball.h"
#include "board/DollsBubbleManager.h"
#include "board/RandomLevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "codes/GridMeasures.h"

namespace {

// Record setters take the column before the row, while GetBubbleAtIndex takes the row first:
// setColorAt(3, 2, 1) is checked at (1, 2).
class FillTest : public BoardTest {
protected:
    // A record of `rows` rows with the given 0-based colours, built right after seeding.
    std::unique_ptr<RandomLevelInitializer> record(int rows, std::initializer_list<int> colors) {
        srand48(kSeed);
        auto level = std::make_unique<RandomLevelInitializer>();
        level->m_rows = rows;
        for (int c : colors) level->addColor(c);
        return level;
    }
    // Visits only the cells the store holds, so a cell left empty adds nothing to any count.
    int count(const std::function<bool(Ball*)>& test) {
        int n = 0;
        for (const auto& [row, columns] : scene().GetBubbles()) {
            for (const auto& [col, ball] : columns) n += test(ball) ? 1 : 0;
        }
        return n;
    }
    // Layout codes start at 1 and the remap at 0, hence the shift both ways: code 4 reads entry 3,
    // and if that holds 5 the bubble's colour is 6.
    int code(const RandomLevelInitializer& level, int layoutCode) { return level.m_colorRemap.at(layoutCode - 1) + 1; }
};

struct PickCase {
    int bubbles;
    int percent;
    int picks;
};

TEST_F(FillTest, PickCountsRoundUp) {
    // 37 bubbles at 30 % are 11.1, so 12 picks; 330 at 7 % are 23.1, so 24. Exact shares such as
    // 165 at 40 % stay at 66, and a zero or negative percentage gives none.
    const PickCase cases[] = {{165, 40, 66}, {37, 30, 12}, {50, 30, 15}, {40, 100, 40}, {1, 1, 1},
                              {0, 50, 0},    {10, 0, 0},   {10, -5, 0},  {330, 7, 24}};
    for (const PickCase& c : cases) {
        EXPECT_EQ(RandomLevelInitializer::PickCount(c.bubbles, c.percent), c.picks) << c.bubbles << " at " << c.percent;
    }
}

TEST_F(FillTest, PercentageStepsMakeTheirPicksFromTheGenerator) {
    // 15 rows: 165 bubbles, one colour so no second-colour picks; 40 % slime is 66 picks of two draws.
    auto level = record(15, {2});
    level->m_slimePercent = 40;
    level->SetLevel(&scene());
    // The first draw after the fill shows where the generator stands. Replaying 6 draws for the
    // shuffle, 165 for the colours and 132 for the slime from the same seed must lead to the same
    // number; one draw more or less in the fill would shift it.
    const long next = lrand48();
    srand48(kSeed);
    for (int i = 0; i < 6 + 165 + 66 * 2; ++i) lrand48();
    EXPECT_EQ(next, lrand48());
}

TEST_F(FillTest, ShuffleIsAPermutationThatLayoutCodesAndColoursShare) {
    auto level = record(1, {0, 1, 2, 3, 4, 5});
    std::set<int> targets;
    for (int i = 0; i < 6; ++i) targets.insert(level->m_colorRemap.at(i));
    EXPECT_EQ(targets, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // Entries outside the six colours map to themselves, so codes 0 and 7 upward keep their
    // meaning: code 9 reads entry 8, gets 8 and is recorded as 9 again.
    for (int j : {-2, -1, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(level->m_colorRemap.at(j), j);
    for (int i = 0; i < 6; ++i) {
        level->setColorAt(i + 1, i, 0);
        // m_colors already holds remapped values, so list colour i and layout code i + 1 must end
        // at the same key.
        EXPECT_EQ(level->m_cellsByColor.count(level->m_colors[static_cast<size_t>(i)] + 1), 1u);
    }
    level->setColorAt(0, 7, 0);
    level->setColorAt(9, 8, 0);
    level->setColorAt(12, 9, 0);
    EXPECT_EQ(level->m_cellsByColor.at(0).size(), 1u);
    EXPECT_EQ(level->m_cellsByColor.at(9).size(), 1u);
    EXPECT_EQ(level->m_cellsByColor.at(12).size(), 1u);
    // Recording takes the column first; a cell holds the row in x.
    EXPECT_EQ(level->m_cellsByColor.at(9).front(), engine::Vec2(0.f, 8.f));
}

TEST_F(FillTest, TwoRecordsUsuallyShuffleDifferently) {
    srand48(kSeed);
    int differ = 0;
    for (int i = 0; i < 20; ++i) {
        RandomLevelInitializer a;
        RandomLevelInitializer b;
        differ += a.m_colorRemap.at(0) != b.m_colorRemap.at(0) ? 1 : 0;
    }
    // Two fair shuffles agree on their first entry about one time in six, so some 16 or 17 of the
    // 20 pairs should differ; more than 10 leaves room for chance.
    EXPECT_GT(differ, 10);
}

TEST_F(FillTest, FillsEveryCellButTheEmptyOnesWithListColours) {
    auto level = record(3, {0, 3});
    level->setColorAt(0, 4, 1);
    level->setColorAt(0, 5, 1);
    level->SetLevel(&scene());
    // Three rows of 11 make 33 cells, less the two set to code 0.
    EXPECT_EQ(count([](Ball*) { return true; }), 31);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 4, false), nullptr);
    // List colours 0 and 3 are layout codes 1 and 4, looked up through the record's own shuffle
    // because the actual colours depend on it.
    const std::set<int> allowed{code(*level, 1), code(*level, 4)};
    EXPECT_EQ(count([&](Ball* b) { return allowed.count(b->GetColor()) == 1; }), 31);
    EXPECT_EQ(count([](Ball* b) { return b->GetSecondaryColor() != 0; }), 0);
}

TEST_F(FillTest, ExplicitCellsOverrideTwoColourPicks) {
    auto level = record(4, {0, 1, 2});
    level->m_twoColorPercent = 100;
    for (int col = 0; col < kBoardColumns; ++col) level->setColorAt(7, col, 0);
    level->setColorAt(3, 2, 1);
    level->SetLevel(&scene());
    const int twoColoured = count([](Ball* b) { return b->GetSecondaryColor() != 0; });
    EXPECT_GT(twoColoured, 0);
    // Of the 44 cells, 12 were set explicitly: all 11 of row 0 and one in row 1. Even at 100 %
    // none of these may take a second colour.
    EXPECT_LE(twoColoured, 44 - 12);
    for (int col = 0; col < kBoardColumns; ++col) {
        Ball* dark = scene().GetBubbleAtIndex(0, col, false);
        EXPECT_EQ(dark->GetColor(), 7);
        EXPECT_EQ(dark->GetSecondaryColor(), 0);
    }
    // Code 3 is one of the six shuffled colours and has to be translated, unlike the 7 above.
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 2, false)->GetColor(), code(*level, 3));
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 2, false)->GetSecondaryColor(), 0);
    EXPECT_EQ(count([](Ball* b) { return b->GetSecondaryColor() != 0 && b->GetSecondaryColor() == b->GetColor(); }), 0);
}

// A second colour must differ from the first, which an empty, repeated or single-colour list can't
// offer; the fill has to finish anyway instead of searching forever.
TEST_F(FillTest, DegenerateColourListsEndAndStayEmpty) {
    auto none = record(5, {});
    none->m_twoColorPercent = 100;
    none->setColorAt(3, 0, 0);
    none->SetLevel(&scene());
    // Without list colours nothing is placed, not even the cell that was set explicitly.
    EXPECT_TRUE(scene().GetBubbles().empty());

    auto same = record(2, {1, 1});
    same->m_twoColorPercent = 100;
    same->SetLevel(&scene());
    EXPECT_EQ(count([](Ball*) { return true; }), 22);
    EXPECT_EQ(count([](Ball* b) { return b->GetSecondaryColor() != 0; }), 0);

    auto one = record(2, {4});
    one->m_twoColorPercent = 100;
    one->SetLevel(&scene());
    EXPECT_EQ(count([](Ball* b) { return b->GetSecondaryColor() != 0; }), 0);
}

TEST_F(FillTest, IceAndSeedsOnlyOnAllowedKinds) {
    auto level = record(1, {0});
    level->setColorAt(8, 0, 0);
    level->setColorAt(9, 1, 0);
    level->setColorAt(7, 2, 0);
    for (int col = 0; col < 4; ++col) {
        level->setIceLevelAt(2, col, 0);
        level->setSpreadingSeed(1, col, 0);
    }
    level->setIceLevelAt(1, 0, 5);  // beyond the rows: no bubble there
    level->SetLevel(&scene());
    auto at = [&](int col) { return scene().GetBubbleAtIndex(0, col, false); };
    EXPECT_EQ(at(0)->GetIceLevel(), 2);  // multicolour takes ice
    EXPECT_EQ(at(1)->GetIceLevel(), 0);  // diamond does not
    EXPECT_EQ(at(2)->GetIceLevel(), 2);  // dark does
    EXPECT_EQ(at(3)->GetIceLevel(), 2);
    EXPECT_EQ(at(0)->GetSpreadingType(), 0);
    EXPECT_EQ(at(2)->GetSpreadingType(), 0);
    EXPECT_EQ(at(3)->GetSpreadingType(), 1);
    EXPECT_EQ(scene().GetIcedBalls().size(), 3u);
    // The diamond in column 1 isn't asked for its seed directly; a size of one rules it out, since
    // column 3 already accounts for that entry.
    EXPECT_EQ(scene().GetSpreadingBalls().size(), 1u);
}

// Each half asks for 100 %, so a bubble without the layer was excluded by a rule and not by
// chance. The paired checks for more than zero keep the test from passing when nothing was applied
// at all.
TEST_F(FillTest, SlimeSkipsDoubleIceAndCandySkipsIceAndWater) {
    auto level = record(2, {0});
    for (int col = 0; col < kBoardColumns; ++col) {
        level->setIceLevelAt(2, col, 0);
        level->setIceLevelAt(1, col, 1);
    }
    level->m_slimePercent = 100;
    level->SetLevel(&scene());
    EXPECT_EQ(count([](Ball* b) { return b->GetIsSlime() && b->GetIceLevel() == 2; }), 0);
    // Row 0 has double ice throughout, so this slime can only be on the single ice of row 1.
    EXPECT_GT(count([](Ball* b) { return b->GetIsSlime(); }), 0);

    // Ice stays through a refill, so the second record gets a fresh board.
    scene().ClearStore();
    auto candy = record(2, {0, 1});
    for (int col = 0; col < kBoardColumns; ++col) candy->setIceLevelAt(1, col, 0);
    // With row 0 iced and seeds in the even columns of row 1, only its five odd columns are left
    // for candy.
    for (int col = 0; col < kBoardColumns; col += 2) candy->setSpreadingSeed(1, col, 1);
    candy->m_candyPercent = 100;
    candy->m_twoColorPercent = 100;
    candy->SetLevel(&scene());
    EXPECT_EQ(count([](Ball* b) { return b->GetIsCandy() && (b->GetIceLevel() > 0 || b->GetSpreadingType() != 0); }), 0);
    EXPECT_GT(count([](Ball* b) { return b->GetIsCandy(); }), 0);
    EXPECT_EQ(count([](Ball* b) { return b->GetIsCandy() && b->GetSecondaryColor() != 0; }), 0);
}

// The doll's cell is also given ice, and snow is asked for everywhere, so the test shows that a
// doll sheds both and leaves the list of iced balls too.
TEST_F(FillTest, DollCellsLoseTheirLayersAndCountdownsStart) {
    auto level = record(2, {0, 1});
    level->setIceLevelAt(1, 3, 0);
    level->setDollbubbleAt(0, 3, 0);
    level->setDollbubbleAt(0, 4, 7);  // no bubble in that row
    level->setTurnBaseAt(3, 5, 1);
    level->setHintAt(6, 1);
    level->m_snowPercent = 100;
    level->SetLevel(&scene());
    Ball* doll = scene().GetBubbleAtIndex(0, 3, false);
    EXPECT_EQ(doll->GetIceLevel(), 0);
    EXPECT_FALSE(doll->GetIsSnow());
    EXPECT_FALSE(doll->GetIsSlime());
    EXPECT_TRUE(scene().GetDollsBubbleManager()->isDoll(doll));
    EXPECT_EQ(scene().GetDollsBubbleManager()->getAllDolls(), 1);
    EXPECT_TRUE(scene().GetIcedBalls().empty());
    Ball* countdown = scene().GetBubbleAtIndex(1, 5, false);
    // Countdowns are stored under the bubble's UID, not its cell, and start at the number given to
    // setTurnBaseAt.
    EXPECT_EQ(scene().GetTurnBubbleManager()->GetTurnBubbles().at(countdown->GetUID()).turns, 3);
    EXPECT_TRUE(scene().GetBubbleAtIndex(1, 6, false)->GetIsHint());

    // A replay clears the dolls of the last fill first.
    level->SetLevel(&scene());
    EXPECT_EQ(scene().GetDollsBubbleManager()->getAllDolls(), 1);
}

// Clearing resets colour and the bomb flag but leaves ice in place, so a test that needs a board
// without old ice must empty the store.
TEST_F(FillTest, RootRecordOnlyClears) {
    Ball* ball = put(0, 0, 3);
    ball->SetIsBomb(true);
    ball->SetIceLevel(1);
    LevelInitializer root;
    root.SetLevel(&scene());
    EXPECT_EQ(ball->GetColor(), 0);
    EXPECT_FALSE(ball->GetIsBomb());
    EXPECT_EQ(ball->GetIceLevel(), 1);
}

TEST_F(FillTest, SettersStoreTenTimes) {
    LevelInitializer level;
    level.SetReachScore(250);
    level.SetScorePerPop(1);
    level.SetGravityPercent(50);
    EXPECT_EQ(level.GetReachScore(), 2500);
    EXPECT_EQ(level.GetScorePerPop(), 10);
    // The gravity percentage still reads 0 after 50 was set, unlike the two scores, which come
    // back multiplied by ten.
    EXPECT_EQ(level.GetGravityPercent(), 0);
    EXPECT_EQ(level.GetActiveBoosts(), (std::vector<BoostTypes>{BoostFireball, BoostBomb}));
    // The pre-boosts depend on the number passed in: none at 10, two at 17.
    EXPECT_EQ(level.GetActivePreBoosts(10), std::vector<BoostTypes>{});
    EXPECT_EQ(level.GetActivePreBoosts(17), (std::vector<BoostTypes>{BoostMagicBubbles, BoostRainbow}));
}

}  // namespace
