/*
 * Keeps level tests independent of each other by resetting the shared level singletons before and
 * after each one, around the board fixture's own set-up and tear-down.
 */
#include "LevelsTest.h"

#include "app/ABTests.h"
#include "app/FBUserDefault.h"
#include "engine/Clock.h"
#include "levels/LevelCase.h"
#include "levels/LevelTable.h"
#include "levels/LevelsFactory.h"

namespace {
void resetLevelSingletons() {
    LevelCase::resetInstance();
    LevelsFactory::resetInstance();
    ABTests::resetInstance();
}
}  // namespace

void LevelsTest::SetUp() {
    BoardTest::SetUp();
    resetLevelSingletons();
    setTime(0);
}

void LevelsTest::TearDown() {
    resetLevelSingletons();
    engine::Clock::useSystemTime();
    BoardTest::TearDown();
}

void LevelsTest::setTime(long seconds) { engine::Clock::setVirtualStart(engine::TimeOfDay{kStart + seconds, 0}); }

// Stars are stored from index 0, so finish(1) writes three stars at index 0.
void LevelsTest::finish(int level) { FBUserDefault::getInstance()->setLevelStars(level - 1, 3); }
