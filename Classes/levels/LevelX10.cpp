/*
 * Describes one fixed level entirely in its constructor: rules, scores, colours and boosts first,
 * then each cell from a constant table.
 */
#include "levels/LevelX10.h"

#include "codes/GridMeasures.h"

namespace {

// Indexed row first, then column, the reverse of the argument order of setColorAt and setAvatarAt.
constexpr int kLayout[8][kBoardColumns] = {
    {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},  {2, 0, 5, 0, 2, 0, 2, 0, 1, 0, 5},   {3, 1, 3, 1, 5, 1, 1, 5, 5, 2, 1},
    {2, 1, 5, 1, 1, 10, 1, 3, 3, 2, 5}, {5, 3, 2, 2, 5, 5, 2, 1, 2, 1, 5},   {1, 2, 10, 5, 0, 0, 2, 10, 2, 2, 5},
    {5, 3, 3, 5, 1, 1, 1, 2, 3, 3, 2},  {5, 5, 3, 0, 0, 0, 0, 3, 1, 1, 1},
};

}  // namespace

LevelX10::LevelX10() {
    m_rows = 8;
    m_limitType = LimitShots;
    m_shots = 17;
    m_timeLimit = 0;
    m_goalType = GoalColor;
    m_targetColor = ColorAvatar;
    SetReachScore(0);
    SetScorePerPop(1);
    SetScorePerFall(10);
    SetStar1Score(100);
    SetStar2Score(150);
    SetStar3Score(175);
    SetGravityPercent(0);
    m_slimePercent = 0;
    m_snowPercent = 0;
    m_candyPercent = 0;
    m_twoColorPercent = 0;
    m_flagA = false;
    m_flagB = false;
    for (int color : {0, 4, 2, 1}) addColor(color);
    addBoost(BoostFireball);
    addBoost(BoostBomb);
    // The bound, m_rows and the first dimension of kLayout must change together, or the loop reads
    // past the table.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < kBoardColumns; ++col) {
            setColorAt(kLayout[row][col], col, row);
            // A 10 is stored as the cell's colour and also gets an avatar, as at row 3, column 5.
            if (kLayout[row][col] == 10) setAvatarAt("teddy2", col, row);
        }
    }
}
