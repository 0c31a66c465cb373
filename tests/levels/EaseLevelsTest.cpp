/*
 * Checks when a level that keeps being lost is marked as eased, and what easing does to its board.
 * StoreLevelData puts a mark, a loss count and a time of last play in place, and setTime moves the
 * clock on from there. A test then updates the mark alone or has MakeEasier work on a filled
 * board, comparing colour snapshots from before and after.
 */
#include <gtest/gtest.h>

#include <map>

#include "LevelsTest.h"
#include "app/FBUserDefault.h"
#include "board/Ball.h"
#include "codes/GridMeasures.h"
#include "engine/UserDefault.h"
#include "levels/EaseLevels.h"

namespace {

class EaseLevelsTest : public LevelsTest {
protected:
    static constexpr int kLevel = 7;

    EaseLevels* ease() { return EaseLevels::getInstance(); }
    // The key spells out the level number, so it must change together with kLevel.
    bool eased() { return FBUserDefault::getInstance()->getIntegerForKey("ease_lvl_7", 0) == 1; }
    // Rows of alternating colours 1 and 2, dark bubbles in every fifth column.
    void fillBoard(int rows) {
        for (int row = 0; row < rows; ++row) {
            // Of the 11 columns, 4 and 9 are dark, which leaves 9 coloured bubbles in a row.
            for (int col = 0; col < kBoardColumns; ++col) put(row, col, col % 5 == 4 ? ColorDark : 1 + (row + col) % 2);
        }
    }
    std::map<std::pair<int, int>, int> colours() {
        std::map<std::pair<int, int>, int> all;
        for (const auto& [row, columns] : scene().GetBubbles()) {
            for (const auto& [col, ball] : columns) all[{row, col}] = ball->GetColor();
        }
        return all;
    }
    // Six losses recorded, the last one at time 0.
    void loseSixTimes() { ease()->StoreLevelData(kLevel, 0, 6, kStart); }
};

TEST_F(EaseLevelsTest, NeverLostChangesAndWritesNothing) {
    fillBoard(10);
    const auto before = colours();
    ease()->MakeEasier(&scene(), kLevel);
    EXPECT_EQ(colours(), before);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("ease_lvl_7"));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("last_played_lvl_7"));
}

TEST_F(EaseLevelsTest, EasedOnlyAfterTwoHours) {
    loseSixTimes();
    // Two hours are 7200 seconds: one second less is too early, the exact value is enough.
    setTime(7199);
    ease()->UpdateEasierLevel(kLevel);
    EXPECT_FALSE(eased());
    setTime(7200);
    ease()->UpdateEasierLevel(kLevel);
    EXPECT_TRUE(eased());
    EXPECT_EQ(ease()->GetLevelEaseScale(kLevel), 1);
}

TEST_F(EaseLevelsTest, FiveLossesAreNotEnough) {
    ease()->StoreLevelData(kLevel, 0, 5, kStart);
    // The wait is long over, so only the loss count holds the easing back; six is the least that
    // works.
    setTime(100000);
    ease()->UpdateEasierLevel(kLevel);
    EXPECT_FALSE(eased());
}

TEST_F(EaseLevelsTest, EasedBoardGetsMatchingNeighboursOnly) {
    fillBoard(30);
    loseSixTimes();
    setTime(7200);
    const auto before = colours();
    // No UpdateEasierLevel comes first: MakeEasier has to judge the losses and the wait by itself.
    ease()->MakeEasier(&scene(), kLevel);
    const auto after = colours();
    int changed = 0;
    for (const auto& [cell, colour] : after) {
        if (colour == before.at(cell)) continue;
        ++changed;
        EXPECT_NE(before.at(cell), ColorDark);
        EXPECT_TRUE(colour == 1 || colour == 2);
    }
    EXPECT_GT(changed, 0);
    // Bubbles only switch between colours 1 and 2, so their sum stays at 30 * 9 = 270.
    EXPECT_EQ(scene().GetTotalBubbles(1) + scene().GetTotalBubbles(2), 30 * 9);
}

TEST_F(EaseLevelsTest, SevenLossesOnAnEasedLevelLeaveTheBoard) {
    fillBoard(30);
    ease()->StoreLevelData(kLevel, 1, 7, kStart);
    const auto before = colours();
    ease()->MakeEasier(&scene(), kLevel);
    EXPECT_EQ(colours(), before);
}

TEST_F(EaseLevelsTest, EmptyTopRowStopsTheWalk) {
    fillBoard(30);
    // The bubbles stay in the store; colour 0 is what makes the row count as empty.
    for (int col = 0; col < kBoardColumns; ++col) scene().GetBubbleAtIndex(0, col, false)->SetColor(0);
    loseSixTimes();
    setTime(7200);
    const auto before = colours();
    ease()->MakeEasier(&scene(), kLevel);
    EXPECT_EQ(colours(), before);
}

TEST_F(EaseLevelsTest, LossesAlternateTheMarkAndAWinResets) {
    ease()->StoreLevelData(kLevel, 1, 6, kStart);
    // From mark 1 and count 6 this loss leaves mark 1 and count 7; the next one finds 7 and clears
    // the mark.
    ease()->OnLoseLevel(kLevel, EOnGameEndOutOfShots);
    EXPECT_EQ(ease()->GetLoseCount(kLevel), 7);
    EXPECT_TRUE(eased());  // recorded while the count was even
    ease()->OnLoseLevel(kLevel, EOnGameEndOutOfShots);
    EXPECT_FALSE(eased());  // recorded while it was odd
    ease()->OnWinLevel(kLevel);
    EXPECT_EQ(ease()->GetLoseCount(kLevel), 0);
    EXPECT_FALSE(eased());
}

}  // namespace
