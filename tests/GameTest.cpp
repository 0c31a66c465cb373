/*
 * Builds the game fixture in layers, engine first, then the store, then the game's singletons, and
 * takes it down in reverse.
 */
#include "GameTest.h"

#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "engine/TextureCache.h"
#include "ui/BasePopUp.h"

namespace {
void resetGameSingletons() {
    SharedMembers::resetInstance();
    FBUserDefault::resetInstance();
    engine::TextureCache::resetInstance();
    // The application registers the front end's coin shop at launch.
    BasePopUp::SetCoinShopFactory(nullptr);
}
}  // namespace

void GameTest::SetUp() {
    EngineTest::SetUp();
    _store = std::make_unique<engine::testing::FreshStore>();
    resetGameSingletons();
}

void GameTest::TearDown() {
    // The singletons go while the engine and the store still exist; the store is released last.
    resetGameSingletons();
    EngineTest::TearDown();
    _store.reset();
}
