/*
 * Checks how stored values choose the variants that ABTests reports. Values are written to the
 * store while the instance lives, and its answers must follow them without a reset.
 */
#include "app/ABTests.h"

#include <gtest/gtest.h>

#include "FreshStore.h"
#include "engine/UserDefault.h"

namespace {

class ABTestsTest : public ::testing::Test {
protected:
    void TearDown() override { ABTests::resetInstance(); }
    const ABTests& tests() const { return *ABTests::getInstance(); }
    engine::testing::FreshStore store;
};

// With nothing stored the method is 0. The cases sit on the borders: 32 is the last value for 0,
// 33 to 66 give 2, and 67 upwards gives 3.
TEST_F(ABTestsTest, AimingMethodByRange) {
    EXPECT_EQ(tests().AimingMethod(), 0);
    const struct {
        int aimType;
        int method;
    } cases[] = {{-5, 0}, {0, 0}, {32, 0}, {33, 2}, {66, 2}, {67, 3}, {1000, 3}};
    for (const auto& c : cases) {
        engine::UserDefault::getInstance()->setIntegerForKey("aimType", c.aimType);
        EXPECT_EQ(tests().AimingMethod(), c.method) << "aimType " << c.aimType;
    }
}

// An empty store gives 2 and -1; both switches on give 0 and 1.
TEST_F(ABTestsTest, ComicsAndLevelGroupSwitches) {
    EXPECT_EQ(tests().ComicsMethod(), 2);
    EXPECT_EQ(tests().GetLevelsTestGroup(), -1);
    engine::UserDefault::getInstance()->setBoolForKey("showComicsAB", true);
    engine::UserDefault::getInstance()->setBoolForKey("UseDiffLevels", true);
    EXPECT_EQ(tests().ComicsMethod(), 0);
    EXPECT_EQ(tests().GetLevelsTestGroup(), 1);
}

}  // namespace
