/*
 * Checks weighted drawing from the gift list and the yes-or-no chance, with the generator seeded
 * before each test so that the counts repeat.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "GameTest.h"
#include "board/GiftsManager.h"

namespace {

class GiftsManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        srand48(7);
    }
};

TEST_F(GiftsManagerTest, SceneTableDrawsByWeight) {
    GiftsManager gifts;
    gifts.AddGift(1, "Boost 2 1");
    gifts.AddGift(1, "Boost 1 1");
    gifts.AddGift(30, "Points 3000");
    gifts.AddGift(9, "Points 5000");
    gifts.AddGift(3, "Points 20000");
    // The list holds weight + 1 entries per gift: 2 + 2 + 31 + 10 + 4 = 49.
    EXPECT_EQ(gifts.GetDrawList().size(), 49u);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 4900; ++i) ++drawn[gifts.GetRandomGift()];
    EXPECT_EQ(drawn.size(), 5u);
    // 31 of 49 entries over 4900 draws give 3100 expected; 200 is about six standard deviations.
    EXPECT_NEAR(drawn["Points 3000"], 3100, 200);
}

TEST_F(GiftsManagerTest, ZeroWeightIsStillDrawn) {
    GiftsManager gifts;
    gifts.AddGift(0, "only");
    EXPECT_EQ(gifts.GetDrawList().size(), 1u);
    EXPECT_EQ(gifts.GetRandomGift(), "only");
}

TEST_F(GiftsManagerTest, EmptyTableAndOutOfRangeChances) {
    GiftsManager gifts;
    EXPECT_EQ(gifts.GetRandomGift(), "");
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(gifts.IsRandomGift(0));
        EXPECT_FALSE(gifts.IsRandomGift(-3));
        // At these values the answer must be yes on each try, whatever is drawn.
        EXPECT_TRUE(gifts.IsRandomGift(800));
        EXPECT_TRUE(gifts.IsRandomGift(5000));
    }
}

}  // namespace
