/*
 * Checks what the factory derives from a player's stored progress: the greatest finished level,
 * the current level, the last opened world and the level object to play. Tests mark levels as
 * finished, sometimes override the current level, and install designs in the LevelCase table where
 * an object is expected. The last opened world is kept in the same store as the level scores,
 * under level number -1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LevelsTest.h"
#include "app/FBUserDefault.h"
#include "board/RandomLevelInitializer.h"
#include "engine/UserDefault.h"
#include "levels/LevelCase.h"
#include "levels/LevelTable.h"
#include "levels/LevelsFactory.h"

namespace {

class LevelsFactoryTest : public LevelsTest {
protected:
    LevelsFactory* factory() { return LevelsFactory::getInstance(); }
};

TEST_F(LevelsFactoryTest, WorldsByLevelNumber) {
    // Takes the levels on both sides of each border, such as 92 in world 1 and 93 in world 2.
    // Numbers below 1 count as world 1, and numbers past the last level as world 8.
    const std::pair<int, int> cases[] = {{-5, 1},  {0, 1},   {1, 1},   {92, 1},  {93, 2},   {123, 2},
                                         {124, 3}, {154, 3}, {155, 4}, {204, 4}, {205, 5},  {256, 5},
                                         {257, 6}, {311, 6}, {312, 7}, {406, 7}, {407, 8},  {1451, 8}};
    for (const auto& [level, world] : cases) EXPECT_EQ(factory()->GetLevelWorld(level), world) << level;
}

TEST_F(LevelsFactoryTest, FreshPlayer) {
    EXPECT_EQ(factory()->GetGreatestLevel(), 0);
    EXPECT_EQ(factory()->GetCurrentLevel(), 1);
    EXPECT_EQ(factory()->GetLastOpenedWorld(), 0);
    EXPECT_EQ(FBUserDefault::getInstance()->getLevelScore(-1), 0);
}

TEST_F(LevelsFactoryTest, GreatestLevelStopsAtTheFirstGap) {
    // Level 6 is left out, so the finished level 7 doesn't count and the current level is the gap
    // itself.
    for (int level : {1, 2, 3, 4, 5, 7}) finish(level);
    EXPECT_EQ(factory()->GetGreatestLevel(), 5);
    EXPECT_EQ(factory()->GetCurrentLevel(), 6);
    // An explicitly set level takes precedence over the one derived from progress, even when it is
    // already finished.
    factory()->SetCurrentLevel(3);
    EXPECT_EQ(factory()->GetCurrentLevel(), 3);
}

TEST_F(LevelsFactoryTest, AfterTheLastLevelThereIsNoLevelObject) {
    for (int level = 1; level <= 1450; ++level) finish(level);
    // Level 1450 needs a design here, or the later check for a non-null object would depend on the
    // catalogue's contents.
    LevelCase::getInstance()->Table().SetMainDesign(1450, [] { return static_cast<LevelInitializer*>(new RandomLevelInitializer()); });
    EXPECT_EQ(factory()->GetGreatestLevel(), 1450);
    // The current level is one past the greatest finished one, even where no such level exists;
    // callers must then expect a null level object.
    EXPECT_EQ(factory()->GetCurrentLevel(), 1451);
    EXPECT_EQ(factory()->GetSelectedLevel(), nullptr);
    factory()->SetCurrentLevel(1450);
    std::unique_ptr<LevelInitializer> last(factory()->GetSelectedLevel());
    EXPECT_NE(last, nullptr);
    factory()->SetCurrentLevel(1451);
    EXPECT_EQ(factory()->GetCurrentLevel(), 1451);
    EXPECT_EQ(factory()->GetSelectedLevel(), nullptr);
}

TEST_F(LevelsFactoryTest, UnbuiltCurrentLevelGivesNull) {
    // With no progress stored the current level is 1, so removing this design is enough to get
    // null.
    LevelCase::getInstance()->Table().SetMainDesign(1, nullptr);
    EXPECT_EQ(factory()->GetSelectedLevel(), nullptr);
}

TEST_F(LevelsFactoryTest, SelectedLevelNeverTakesTheSecondDesign) {
    LevelTable* table = &LevelCase::getInstance()->Table();
    table->SetMainDesign(1, [] {
        auto* level = new RandomLevelInitializer();
        level->m_shots = 1;
        return static_cast<LevelInitializer*>(level);
    });
    table->SetSecondDesign(1, [] {
        auto* level = new RandomLevelInitializer();
        level->m_shots = 2;
        return static_cast<LevelInitializer*>(level);
    });
    // The main design carries 1 shot and the second carries 2, so a result of 1 under both
    // settings shows that the switch has no influence here.
    for (bool switched : {false, true}) {
        engine::UserDefault::getInstance()->setBoolForKey("UseDiffLevels", switched);
        std::unique_ptr<LevelInitializer> level(factory()->GetSelectedLevel());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->m_shots, 1);
    }
}

TEST_F(LevelsFactoryTest, LastOpenedWorldStaysInRangeOrSnapsBack) {
    FBUserDefault* store = FBUserDefault::getInstance();
    for (int level = 1; level <= 100; ++level) finish(level);
    // Level 100 lies in world 2, and worlds 1 and 2 are accepted. Both 5 and 0 fall outside and
    // snap to 1, the lower of the two.
    store->setLevelScore(-1, 5);
    EXPECT_EQ(factory()->GetLastOpenedWorld(), 1);
    // The corrected world is also written back to the store, not just returned.
    EXPECT_EQ(store->getLevelScore(-1), 1);
    store->setLevelScore(-1, 2);
    EXPECT_EQ(factory()->GetLastOpenedWorld(), 2);
    store->setLevelScore(-1, 0);
    EXPECT_EQ(factory()->GetLastOpenedWorld(), 1);
}

// Level 92 is the last of world 1, so the accepted pair is one lower than with 100 levels
// finished, and a stored 2 snaps to 0.
TEST_F(LevelsFactoryTest, NinetyTwoFinishedAllowsWorldsZeroAndOne) {
    for (int level = 1; level <= 92; ++level) finish(level);
    FBUserDefault* store = FBUserDefault::getInstance();
    for (int stored : {0, 1}) {
        store->setLevelScore(-1, stored);
        EXPECT_EQ(factory()->GetLastOpenedWorld(), stored);
    }
    store->setLevelScore(-1, 2);
    EXPECT_EQ(factory()->GetLastOpenedWorld(), 0);
}

}  // namespace
