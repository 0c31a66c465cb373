/*
 * Gives each board test the same start and builds its scene on demand, attached to a running
 * engine scene. Tearing down goes in reverse: the scene goes first, while the singletons it was
 * built with still exist.
 */
#include "BoardTest.h"

#include <cstdlib>

#include "BubbleFrames.h"
#include "app/IPositioner.h"
#include "app/SharedConstants.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

namespace {
void resetBoardSingletons() {
    engine::SpriteFrameCache::resetInstance();
    IPositioner::resetInstance();
    SharedConstants::resetInstance();
    BoardProtocol::resetColorMemory();
}
}  // namespace

void BoardTest::SetUp() {
    GameTest::SetUp();
    resetBoardSingletons();
    // Has to follow the reset, which discards the frame cache.
    BubbleFrames::install();
    srand48(kSeed);
}

void BoardTest::TearDown() {
    _scene.reset();
    resetBoardSingletons();
    GameTest::TearDown();
}

FakeLevelScene& BoardTest::scene() {
    if (!_scene) {
        _scene = std::make_unique<FakeLevelScene>();
        // Actions run only on nodes of the running scene.
        engine::Scene* running = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(running);
        // Lets the running scene take effect before the board's root joins it.
        runner.step();
        running->addChild(_scene->GetRoot());
    }
    return *_scene;
}

Ball* BoardTest::put(int row, int col, int color) {
    Ball* ball = scene().GetBubbleAtIndex(row, col, true);
    ball->SetColor(color);
    return ball;
}
