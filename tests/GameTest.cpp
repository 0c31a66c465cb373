#include "GameTest.h"

#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "app/shell/GameApplication.h"
#include "engine/TextureCache.h"
#include "scenes/level/LevelLayer.h"
#include "ui/BasePopUp.h"

namespace {
void resetGameSingletons() {
    SharedMembers::resetInstance();
    FBUserDefault::resetInstance();
    engine::TextureCache::resetInstance();
    // The application registers the front end's coin shop at launch.
    BasePopUp::SetCoinShopFactory(nullptr);
    // A finished level goes back to the map in every test, as it does in the game from launch on.
    LevelLayer::SetMapSceneFactory(&GameApplication::MakeMapScene);
    // The services reach the floors under them as they do from launch on.
    GameApplication::RegisterServices();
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
