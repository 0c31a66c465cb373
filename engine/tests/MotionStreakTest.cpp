/*
 * Checks that a streak refuses unusable settings, and that its trail grows only with movement and
 * shrinks with time. The streak is moved by an action in a running scene, so its points come from
 * real frame updates.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/MotionStreak.h"
#include "engine/MoveTo.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

class MotionStreakTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();
    }
    RefPtr<Scene> scene;
};

// Each call spoils one argument and leaves the others valid: a zero fade, a negative segment, then
// a negative third value.
TEST_F(MotionStreakTest, RefusesBadSettings) {
    EXPECT_EQ(MotionStreak::create(0.f, 3.f, 10.f, Color3B(255, 255, 255), ""), nullptr);
    EXPECT_EQ(MotionStreak::create(0.2f, -1.f, 10.f, Color3B(255, 255, 255), ""), nullptr);
    EXPECT_EQ(MotionStreak::create(0.2f, 3.f, -1.f, Color3B(255, 255, 255), ""), nullptr);
}

TEST_F(MotionStreakTest, KeepsPointsApartByTheSegmentAndForgetsThemAfterTheFade) {
    MotionStreak* streak = MotionStreak::create(0.2f, 3.f, 10.f, Color3B(255, 255, 255), "texture.png");
    ASSERT_NE(streak, nullptr);
    scene->addChild(streak);
    streak->runAction(MoveTo::create(0.1f, Vec2(60.f, 0.f)));
    runner.step(6);
    const auto& points = streak->getPoints();
    // With fewer than two points the loop below would compare nothing and pass.
    ASSERT_GE(points.size(), 2u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(points[i].position.distance(points[i - 1].position), 3.f) << i;
    }
    // Standing still adds nothing; after the fade only the point where it stands is kept.
    runner.advance(0.5f);
    // The move takes 0.1 s in all, so 0.5 s covers what is left of it and the 0.2 s fade.
    ASSERT_EQ(streak->getPoints().size(), 1u);
    EXPECT_EQ(streak->getPoints().front().position, Vec2(60.f, 0.f));
    // Unlike fading, a reset drops the last point too.
    streak->reset();
    EXPECT_TRUE(streak->getPoints().empty());
}

}  // namespace
