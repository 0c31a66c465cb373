/*
 * Sets up and takes down the singletons, clock, search path and sprite sheets that the front-end
 * tests share, and gives them helpers to store progress and build a map. SetUp starts from fresh
 * level and wallet instances, and TearDown drops the map before it resets what the map was built
 * on. Tests call finishLevels ahead of buildMap when the map should start with finished levels.
 */
#include "FrontendTest.h"

#include "TestImages.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/Wallet.h"

std::string FrontendTest::assetsFolder() {
    // The real asset pack: its layouts and the sheets with the frames the map asks for.
    return BUBBLES_BUILT_ASSETS;
}

void FrontendTest::SetUp() {
    GameTest::SetUp();
    LevelsFactory::resetInstance();
    Wallet::resetInstance();
    // The map's menus follow the clock's whole seconds.
    engine::Clock::setVirtualStart(engine::TimeOfDay{1000, 0});
    engine::testing::TestImages::write(pieceFolder.file(LevelsMapLayer::kPieceImage),
                                       engine::testing::TestImages::png(static_cast<int>(kPieceWidth),
                                                                        static_cast<int>(kPieceHeight)));
    // Has to precede PreloadCache, which finds the sheets through these paths.
    engine::FileUtils::getInstance()->setSearchPaths({pieceFolder.path(), assetsFolder()});
    // The map's own sheets, as the loading scene preloads them.
    LevelsMapLayer::PreloadCache();
    // The setting is read inside the lambda, so a change made during a test counts from the next
    // query.
    engine::ui::Button::setSoundSwitch([] { return SharedMembers::getInstance()->GetIfSound(); });
}

void FrontendTest::TearDown() {
    mapScene.reset();
    LevelsMapLayer::SetLevelSceneFactory(nullptr);
    engine::ui::Button::resetSoundSettings();
    engine::SpriteFrameCache::resetInstance();
    LevelsFactory::resetInstance();
    Wallet::resetInstance();
    engine::Clock::useSystemTime();
    GameTest::TearDown();
}

// Indices start at 0: a count of 3 writes levels 0, 1 and 2, each with a score of 1000.
void FrontendTest::finishLevels(int count, int stars) {
    FBUserDefault* store = FBUserDefault::getInstance();
    for (int i = 0; i < count; ++i) {
        store->setLevelStars(i, stars);
        store->setLevelScore(i, 1000);
    }
    engine::UserDefault::getInstance()->flush();
}

// The pointer is borrowed: mapScene owns the tree, and another call or TearDown lets it go. The
// cast is unchecked and relies on the map layer being the scene's first child.
LevelsMapLayer* FrontendTest::buildMap(bool show) {
    mapScene = LevelsMapLayer::createScene({});
    mapScene->setScene();
    if (show) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(mapScene.get());
        } else {
            director->runWithScene(mapScene.get());
        }
        runner.step(2);
    }
    return static_cast<LevelsMapLayer*>(mapScene->getChildren().front());
}

engine::Vec2 FrontendTest::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}
