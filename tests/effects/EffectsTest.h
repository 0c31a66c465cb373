#pragma once
// Game test whose assets come from a fresh folder, with the ball diameter the effects were designed at.
#include "GameTest.h"
#include "TempDir.h"

class EffectsTest : public GameTest {
protected:
    void SetUp() override;

    engine::testing::TempDir assets;
};
