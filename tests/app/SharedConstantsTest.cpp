/*
 * Checks constants that are computed on request, some from fixed numbers and some from live state.
 * The physics ratio follows the ball diameter in SharedMembers and the finger travel follows the
 * window's width, so a test changes that state and asks again without a reset in between.
 */
#include "app/SharedConstants.h"

#include <gtest/gtest.h>

#include "EngineTest.h"
#include "FreshStore.h"
#include "app/SharedMembers.h"
#include "engine/Director.h"
#include "engine/GLView.h"

namespace {

class SharedConstantsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SharedMembers::resetInstance();
        SharedConstants::resetInstance();
    }
    void TearDown() override {
        SharedConstants::resetInstance();
        SharedMembers::resetInstance();
        EngineTest::TearDown();
    }
    const SharedConstants& constants() const { return *SharedConstants::getInstance(); }

    engine::testing::FreshStore store;
};

TEST_F(SharedConstantsTest, LifeValuesDeriveFromTheMinimum) {
    EXPECT_FLOAT_EQ(constants().GetMinLife(), 25.f);
    // Three quarters of the minimum: 25 * 0.75 = 18.75. The rate per second spreads this over 1800
    // seconds.
    EXPECT_FLOAT_EQ(constants().GetLifePerGame(), 18.75f);
    EXPECT_FLOAT_EQ(constants().GetLifePerSecond(), 18.75f / 1800);
}

TEST_F(SharedConstantsTest, PhysicsScaleFollowsTheBallDiameter) {
    const struct {
        double diameter;
        // The diameter divided by 1.5, so 63 gives 42; a zero diameter gives zero.
        float ratio;
    } cases[] = {{60.0, 40.f}, {1.5, 1.f}, {63.0, 42.f}, {0.0, 0.f}};
    for (const auto& c : cases) {
        SharedMembers::getInstance()->m_ballDiameter = c.diameter;
        EXPECT_FLOAT_EQ(constants().GetPTRatio(), c.ratio) << "diameter " << c.diameter;
    }
}

TEST_F(SharedConstantsTest, MinimumFingerTravelIsOnePercentOfTheWindowTruncated) {
    const struct {
        float width;
        // The fraction is cut, not rounded: 799 gives 7.99 and so 7, and 99 gives 0.99 and so 0.
        int pixels;
    } cases[] = {{720.f, 7}, {799.f, 7}, {1080.f, 10}, {320.f, 3}, {99.f, 0}};
    for (const auto& c : cases) {
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(engine::Size(c.width, 1280.f));
        EXPECT_EQ(constants().GetMinMovigPixels(), c.pixels) << "width " << c.width;
    }
}

}  // namespace
