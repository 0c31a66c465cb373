#pragma once
// Fixture for tests that use the node tree: every test starts and ends with a fresh director,
// scheduler, action manager, input dispatcher, main-thread queue and pool.
#include <gtest/gtest.h>

#include "engine/HeadlessRunner.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HeadlessRunner runner;
};

}  // namespace engine::testing
