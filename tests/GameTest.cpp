#include "GameTest.h"

#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "engine/TextureCache.h"

namespace {
void resetGameSingletons() {
    SharedMembers::resetInstance();
    FBUserDefault::resetInstance();
    engine::TextureCache::resetInstance();
}
}  // namespace

void GameTest::SetUp() {
    EngineTest::SetUp();
    _store = std::make_unique<engine::testing::FreshStore>();
    resetGameSingletons();
}

void GameTest::TearDown() {
    resetGameSingletons();
    EngineTest::TearDown();
    _store.reset();
}
