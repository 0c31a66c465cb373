#pragma once
// Fixture for rules tests: a board scene with a plain rules engine attached, sound on so that
// the sounds can be checked, and helpers to aim and play a shot out on the virtual clock.
#include <memory>

#include "BoardTest.h"
#include "board/BaseBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/RefPtr.h"

class RulesTest : public BoardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the rules engine once the board is set up (a test may install its own first).
    BaseBubblesMode& mode();
    void setMode(BaseBubblesMode* mode);
    // The world point at the centre of a cell.
    engine::Vec2 cellPoint(int row, int col);
    // Aims at `target` (world space) and releases; returns what the release answered.
    int shootAt(const engine::Vec2& target);
    // Ticks the clock until the input is free again (or `seconds` are up); true when it is.
    bool settle(float seconds = 30.f);
    int cannonColor();

    LevelInitializer level;

private:
    engine::RefPtr<BaseBubblesMode> _mode;
};
