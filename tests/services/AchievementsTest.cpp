/*
 * Checks which achievement ids come out of game events, and in what order. The fixture's listener
 * appends the published ids to a list, and take() hands that list over and empties it, so an
 * expectation covers just the events since the previous take(). The fireball and bubble tests
 * depend on the order of calls, because the service remembers earlier moves until initLevel()
 * resets it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ServicesTest.h"
#include "services/Achievements.h"
#include "services/CEnumMap.h"
#include "services/CStringPairHandle.h"

namespace {

class AchievementsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        achievements()->setListener([this](EAchievementType id) { published.push_back(id); });
    }
    Achievements* achievements() { return Achievements::getInstance(); }
    // Swapping in an empty list returns the old one and clears the record in a single step.
    std::vector<EAchievementType> take() { return std::exchange(published, {}); }

    std::vector<EAchievementType> published;
};

using Ids = std::vector<EAchievementType>;

TEST_F(AchievementsTest, NameTableHas105DistinctRowsAndAnEndRow) {
    ASSERT_EQ(CEnumMap::kPairCount, 106u);
    std::set<int> ids;
    // The bound i + 1 leaves out the end row, so 106 pairs give 105 ids; the set would shrink if
    // two rows shared an id.
    for (size_t i = 0; i + 1 < CEnumMap::kPairCount; ++i) ids.insert(CEnumMap::_pairList[i].value);
    EXPECT_EQ(ids.size(), 105u);
    using Names = CStringPairHandle<EAchievementType, CEnumMap>;
    // A result of 0 is ambiguous: it is the id of END_TUTORIAL and also the answer for an unknown
    // or empty name.
    const std::pair<const char*, int> cases[] = {
        {"END_TUTORIAL", 0},          {"UNLOCK_EPISODE_11", 93},   {"STARS_6_90", 56},       {"STARS_7_10", 88},
        {"STARS_8_10", 57},           {"STARS_10_90", 71},         {"LEVEL_3_STARS_19", 72}, {"LEVEL_3_STARS_48", 84},
        {"BUBBLE_DROP_3_IN_ROW", 95}, {"WORLD_11_ALL_STARS", 106}, {"NO_SUCH_NAME", 0},      {"", 0}};
    for (const auto& [name, id] : cases) EXPECT_EQ(Names::findValue(name), id) << name;
}

// The argument falls as the level goes on. A run is measured from its first fireball: 30 - 8 = 22
// gives the first combo and 30 - 16 = 14 the second.
TEST_F(AchievementsTest, FireballRunsEightAndSixteenMovesApart) {
    achievements()->publishFireball(30);
    EXPECT_EQ(take(), Ids{ACH_FIREBALL_1});
    achievements()->publishFireball(22);
    EXPECT_EQ(take(), (Ids{ACH_FIREBALL_2, ACH_COMBOS_IN_ROW}));
    achievements()->publishFireball(14);
    EXPECT_EQ(take(), (Ids{ACH_FIREBALL_3, ACH_COMBOS_3_IN_ROW}));
    achievements()->publishFireball(13);  // breaks the run
    EXPECT_EQ(take(), Ids{ACH_FIREBALL_4});
    // The 13 that broke the run did not begin another: 13 - 8 is 5, yet no combo is published
    // here.
    achievements()->publishFireball(5);  // fifth: no count name; starts a new run
    EXPECT_EQ(take(), Ids{});
    // Resetting the level restarts the count, so the next fireball is the first again.
    achievements()->initLevel();
    achievements()->publishFireball(40);
    EXPECT_EQ(take(), Ids{ACH_FIREBALL_1});
}

TEST_F(AchievementsTest, FireballOneMoveOffClearsTheRun) {
    achievements()->publishFireball(30);
    achievements()->publishFireball(21);
    // It is also 21 - 8, so the empty combo result shows that the move which broke the run is not
    // kept as a new start.
    achievements()->publishFireball(13);  // would be 30 - 16 had the run survived
    EXPECT_EQ(take(), (Ids{ACH_FIREBALL_1, ACH_FIREBALL_2, ACH_FIREBALL_3}));
}

TEST_F(AchievementsTest, BubbleDropRunsOneAndTwoApart) {
    achievements()->publishBubbleDrop(10);
    achievements()->publishBubbleDrop(9);
    achievements()->publishBubbleDrop(8);
    // For one drop, the id for the count comes before the id for the run.
    EXPECT_EQ(take(), (Ids{ACH_BUBBLE_DROP_1, ACH_BUBBLE_DROP_2, ACH_BUBBLE_DROP_IN_ROW, ACH_BUBBLE_DROP_3,
                           ACH_BUBBLE_DROP_3_IN_ROW}));
}

TEST_F(AchievementsTest, ScoresStarsAndWorlds) {
    // One score publishes at most one id, that of the highest step reached: 4499 gives 3000 alone,
    // and 99999 gives 6000 without the lower steps.
    const std::pair<int, Ids> scores[] = {{1499, {}},
                                          {1500, {ACH_REACH_1500}},
                                          {4499, {ACH_REACH_3000}},
                                          {4500, {ACH_REACH_4500}},
                                          {99999, {ACH_REACH_6000}}};
    for (const auto& [score, ids] : scores) {
        achievements()->publishScore(score);
        EXPECT_EQ(take(), ids) << score;
    }
    achievements()->publishStarsForLevel(19, 3);
    // Two stars on a listed level give nothing, and neither do three stars on level 20, which has
    // no achievement.
    achievements()->publishStarsForLevel(19, 2);
    achievements()->publishStarsForLevel(20, 3);
    achievements()->publishStarsForLevel(100, 3);
    EXPECT_EQ(take(), (Ids{ACH_LEVEL_3_STARS_19, ACH_LEVEL_3_STARS_100}));
    // The argument counts from zero, so 1 unlocks episode 2.
    achievements()->publishWorldUnlock(1);
    EXPECT_EQ(take(), Ids{ACH_UNLOCK_EPISODE_2});
    // The last argument is the world, from zero, and the middle one its stars: 102 completes world
    // 1, 101 falls one short, and 96 completes world 6.
    achievements()->publishToltalStars(0, 102, 0);
    achievements()->publishToltalStars(0, 101, 0);
    achievements()->publishToltalStars(0, 96, 5);
    achievements()->publishToltalStars(0, 0, 6);  // world 7 has no total
    EXPECT_EQ(take(), (Ids{ACH_WORLD_1_ALL_STARS, ACH_WORLD_6_ALL_STARS}));
    EXPECT_TRUE(java->calls().empty());
}

}  // namespace
