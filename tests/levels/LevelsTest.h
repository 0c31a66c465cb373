#pragma once
// Fixture for level tests: the board fixture with the level table, the bookkeeping and the
// virtual clock started afresh.
#include "board/BoardTest.h"

class LevelsTest : public BoardTest {
protected:
    static constexpr long kStart = 1700000000;

    void SetUp() override;
    void TearDown() override;

    // Jumps the time of day to kStart + seconds.
    void setTime(long seconds);
    // Stars for 1-based levels.
    void finish(int level);
};
