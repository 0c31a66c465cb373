#pragma once
// Fixture for game tests: a fresh engine (director, scheduler, actions, input) and a fresh store, and
// the game's own singletons reset before and after each test.
#include "EngineTest.h"
#include "FreshStore.h"

#include <memory>

class GameTest : public engine::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<engine::testing::FreshStore> _store;
};
