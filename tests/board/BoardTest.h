#pragma once
// Fixture for board tests: a fresh game, the bubble frames registered, the colour draw's memory
// cleared and the generator seeded.
#include <memory>

#include "FakeLevelScene.h"
#include "GameTest.h"

class BoardTest : public GameTest {
protected:
    static constexpr long kSeed = 12345;

    void SetUp() override;
    void TearDown() override;

    // The scene is made on first use, after a test has had the chance to change the window.
    FakeLevelScene& scene();
    // Fills cells (row, col) with bubbles of the given colour.
    Ball* put(int row, int col, int color);

private:
    std::unique_ptr<FakeLevelScene> _scene;
};
