/*
 * Resetting on both sides also shields a test from whatever ran before it.
 */
#include "EngineTest.h"

#include "engine/Director.h"

namespace engine::testing {

void EngineTest::SetUp() { Director::resetInstance(); }

void EngineTest::TearDown() { Director::resetInstance(); }

}  // namespace engine::testing
