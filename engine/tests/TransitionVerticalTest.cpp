/*
 * Checks two vertical scene transitions on a screen 1280 high: where the new scene starts, where
 * both scenes stand halfway, and that the new scene ends up as the running one. Each test steps
 * once after starting the first scene, so that there is an old scene to leave.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionMoveInT.h"
#include "engine/TransitionSlideInB.h"

namespace {

using namespace engine;

class TransitionVerticalTest : public engine::testing::EngineTest {};

TEST_F(TransitionVerticalTest, SlideInFromTheBottomPushesTheOldSceneUp) {
    RefPtr<Scene> a = Scene::create();
    RefPtr<Scene> b = Scene::create();
    Director::getInstance()->runWithScene(a.get());
    runner.step();
    Director::getInstance()->replaceScene(TransitionSlideInB::create(1.f, b.get()));
    runner.step();
    EXPECT_FLOAT_EQ(b->getPositionY(), -1280.f);
    // Thirty steps are about half of the one second: the new scene has risen from -1280 to -640
    // while the old one went from 0 to 640.
    runner.step(30);
    EXPECT_NEAR(b->getPositionY(), -640.f, 1.f);
    EXPECT_NEAR(a->getPositionY(), 640.f, 1.f);
    runner.advance(1.f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b.get());
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.f);
}

TEST_F(TransitionVerticalTest, MoveInFromTheTopCoversTheOldScene) {
    RefPtr<Scene> a = Scene::create();
    RefPtr<Scene> b = Scene::create();
    Director::getInstance()->runWithScene(a.get());
    runner.step();
    Director::getInstance()->replaceScene(TransitionMoveInT::create(1.f, b.get()));
    runner.step();
    EXPECT_FLOAT_EQ(b->getPositionY(), 1280.f);
    runner.step(30);
    EXPECT_NEAR(b->getPositionY(), 640.f, 1.f);
    // The old scene does not move at all, which is the difference from the slide.
    EXPECT_FLOAT_EQ(a->getPositionY(), 0.f);
    runner.advance(1.f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b.get());
}

TEST_F(TransitionVerticalTest, ZeroDurationSwapsAtTheNextFrames) {
    RefPtr<Scene> a = Scene::create();
    RefPtr<Scene> b = Scene::create();
    Director::getInstance()->runWithScene(a.get());
    runner.step();
    // With no duration there is no movement to wait for, so three steps must leave the new scene
    // running at its resting place.
    Director::getInstance()->pushScene(TransitionSlideInB::create(0.f, b.get()));
    runner.step(3);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b.get());
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.f);
}

}  // namespace
