#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/MotionStreak.h"
#include "engine/Scene.h"

namespace engine {
namespace {

class MotionStreakTest : public testing::EngineTest {
protected:
    MotionStreak* running(float fade, float minSeg) {
        Scene* scene = Scene::create();
        MotionStreak* streak = MotionStreak::create(fade, minSeg, 8.f, Color3B(255, 0, 0), "");
        scene->addChild(streak);
        Director::getInstance()->runWithScene(scene);
        runner.step(2);  // the scene enters, then the first update records where the streak stands
        return streak;
    }
};

TEST_F(MotionStreakTest, RecordsMovesOfAtLeastMinSegAndDropsPointsOlderThanTheFade) {
    MotionStreak* streak = running(0.25f, 5.f);
    ASSERT_EQ(streak->getPoints().size(), 1u);
    streak->setPosition(2.f, 0.f);  // shorter than minSeg: not a point
    runner.step();
    EXPECT_EQ(streak->getPoints().size(), 1u);
    for (int i = 1; i <= 10; ++i) {
        streak->setPosition(10.f * i, 0.f);
        runner.step();
    }
    // A quarter second is 15 frames: all 11 points live, the first the oldest.
    ASSERT_EQ(streak->getPoints().size(), 11u);
    EXPECT_EQ(streak->getPoints().front().position, Vec2(0.f, 0.f));
    EXPECT_EQ(streak->getPoints().back().position, Vec2(100.f, 0.f));
    // Standing still past the fade: the trail dies away, leaving the one point where it stands.
    runner.advance(0.3f);
    ASSERT_EQ(streak->getPoints().size(), 1u);
    EXPECT_EQ(streak->getPoints().front().position, Vec2(100.f, 0.f));
    streak->reset();
    EXPECT_TRUE(streak->getPoints().empty());
}

TEST_F(MotionStreakTest, DrawsABandOfTheStrokeFadingTowardsItsTail) {
    MotionStreak* streak = running(1.f, 1.f);
    streak->setPosition(10.f, 0.f);
    runner.step();
    streak->setPosition(20.f, 0.f);
    runner.step();
    const auto& commands = Director::getInstance()->getFrameRecorder().getCommands();
    ASSERT_EQ(commands.size(), 1u);
    const TrianglesCommand& band = commands.front();
    ASSERT_EQ(band.vertexCount, 12) << "two quads between three points";
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < band.vertexCount; ++i) {
        // Node space: the newest point sits at the node's own position.
        minX = std::min(minX, band.positions[2 * i] + 20.f);
        maxX = std::max(maxX, band.positions[2 * i] + 20.f);
        minY = std::min(minY, band.positions[2 * i + 1]);
        maxY = std::max(maxY, band.positions[2 * i + 1]);
    }
    EXPECT_FLOAT_EQ(minX, 0.f);
    EXPECT_FLOAT_EQ(maxX, 20.f);
    EXPECT_FLOAT_EQ(maxY - minY, 8.f);
    EXPECT_EQ(band.colors[4 * 11 + 3], 255) << "newest point opaque";
    EXPECT_LT(band.colors[3], 255) << "oldest point fading";
    EXPECT_EQ(band.colors[0], 255);
}

TEST_F(MotionStreakTest, RefusesFadeOrStrokeThatIsNotPositive) {
    EXPECT_EQ(MotionStreak::create(0.f, 1.f, 8.f, Color3B(), ""), nullptr);
    EXPECT_EQ(MotionStreak::create(1.f, 1.f, -2.f, Color3B(), ""), nullptr);
}

}  // namespace
}  // namespace engine
