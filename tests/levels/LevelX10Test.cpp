/*
 * Checks one level's stored limits and scores, and the board it lays out from a fixed seed. The
 * fill test compares chosen cells with the layout, then clears the board and repeats the fill to
 * show that the seed alone decides the colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "LevelsTest.h"
#include "board/Ball.h"
#include "codes/GridMeasures.h"
#include "levels/LevelX10.h"

namespace {

using LevelX10Test = LevelsTest;

TEST_F(LevelX10Test, RecordHoldsItsLimitsAndScores) {
    LevelX10 level;
    EXPECT_EQ(level.m_rows, 8);
    EXPECT_EQ(level.m_limitType, 0);
    EXPECT_EQ(level.m_shots, 17);
    EXPECT_EQ(level.m_goalType, 3);
    EXPECT_EQ(level.m_targetColor, 10);
    EXPECT_EQ(level.GetStar1Score(), 1000);
    EXPECT_EQ(level.GetStar3Score(), 1750);
    EXPECT_EQ(level.GetScorePerFall(), 100);
    EXPECT_EQ(level.m_colors.size(), 4u);
    EXPECT_EQ(level.m_avatarCells.size(), 3u);
}

TEST_F(LevelX10Test, SeededFillMatchesTheLayout) {
    // Seeding comes before the record is made, so draws in its constructor and in SetLevel both
    // repeat.
    srand48(kSeed);
    LevelX10 level;
    level.SetLevel(&scene());
    int bubbles = 0;
    for (const auto& [row, columns] : scene().GetBubbles()) bubbles += static_cast<int>(columns.size());
    // 8 rows of 11 make 88 cells, of which 11 stay empty, such as (1, 1) below.
    EXPECT_EQ(bubbles, 88 - 11);
    for (int col = 0; col < kBoardColumns; ++col) EXPECT_EQ(scene().GetBubbleAtIndex(0, col, false)->GetColor(), ColorDiamond);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 1, false), nullptr);
    for (const auto& [row, col] : {std::pair{3, 5}, std::pair{5, 2}, std::pair{5, 7}}) {
        Ball* avatar = scene().GetBubbleAtIndex(row, col, false);
        EXPECT_EQ(avatar->GetColor(), ColorAvatar);
        EXPECT_EQ(avatar->GetAvatarFrameName(), "teddy2");
    }
    // Layout code 2 at (1, 0) and code 5 at (1, 2) pass through the record's shuffle.
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 0, false)->GetColor(), level.m_colorRemap.at(1) + 1);
    // Layout codes and colours count from 1, the shuffle from 0: code 5 reads entry 4, and a 2
    // found there means colour 3.
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 2, false)->GetColor(), level.m_colorRemap.at(4) + 1);
    EXPECT_EQ(scene().GetTotalBubbles(ColorAvatar), 3);

    // The same seed gives the same board.
    std::vector<int> first;
    for (const auto& [row, columns] : scene().GetBubbles()) {
        for (const auto& [col, ball] : columns) first.push_back(ball->GetColor());
    }
    // The second fill must start from an empty board, or bubbles of the first could stand in for
    // missing ones.
    scene().ClearStore();
    srand48(kSeed);
    LevelX10 again;
    again.SetLevel(&scene());
    std::vector<int> second;
    for (const auto& [row, columns] : scene().GetBubbles()) {
        for (const auto& [col, ball] : columns) second.push_back(ball->GetColor());
    }
    EXPECT_EQ(first, second);
}

}  // namespace
