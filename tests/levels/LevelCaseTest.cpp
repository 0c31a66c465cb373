/*
 * Checks how a level number and a group lead to a newly made level record. The tests put maker
 * functions into the shared level table and look a level up; the shot count of the record shows
 * which maker ran.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LevelsTest.h"
#include "board/RandomLevelInitializer.h"
#include "levels/LevelCase.h"
#include "levels/LevelTable.h"

namespace {

// Stand-ins for catalogue classes, told apart by their shots.
template <int Shots>
class MarkedLevel : public RandomLevelInitializer {
public:
    MarkedLevel() { m_shots = Shots; }
};

// Each number yields its own plain function, the form in which the table takes its makers.
template <int Shots>
LevelInitializer* makeMarked() {
    return new MarkedLevel<Shots>();
}

class LevelCaseTest : public LevelsTest {
protected:
    int shotsOf(int level, int group) {
        // The caller owns the record, so it is freed here; -1 reports that there was none.
        std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, group));
        return made ? made->m_shots : -1;
    }
};

TEST_F(LevelCaseTest, NumbersOutsideTheCatalogueOrWithoutClassesGiveNull) {
    EXPECT_EQ(LevelCase::getInstance()->GetGreatestLevel(), 1450);
    // Levels 1, 101 and 1450 are valid numbers whose makers are taken away; -1, 0 and 1451 lie
    // outside the catalogue.
    for (int level : {1, 101, 1450}) LevelCase::getInstance()->Table().SetMainDesign(level, nullptr);
    LevelCase::getInstance()->Table().SetSecondDesign(1, nullptr);
    for (int level : {-1, 0, 1, 101, 1450, 1451}) {
        for (int group : {-1, 0, 1}) EXPECT_EQ(shotsOf(level, group), -1) << level << " " << group;
    }
}

TEST_F(LevelCaseTest, GroupZeroTakesTheSecondDesignOfTheFirstHundred) {
    LevelTable* table = &LevelCase::getInstance()->Table();
    table->SetMainDesign(1, makeMarked<1>);
    table->SetSecondDesign(1, makeMarked<2>);
    table->SetMainDesign(101, makeMarked<101>);
    table->SetMainDesign(1450, makeMarked<1450>);
    table->SetSecondDesign(101, makeMarked<3>);  // refused: no second design beyond 100
    table->SetMainDesign(1451, makeMarked<4>);   // refused
    struct Case {
        int level;
        int group;
        int shots;
    };
    // Only group 0 picks a second design, and only up to level 100: level 1 gives 2 shots there,
    // while level 101 keeps its main design. Other groups, 7 included, get the main one.
    const Case cases[] = {{1, -1, 1}, {1, 0, 2}, {1, 1, 1}, {1, 7, 1}, {101, 0, 101}, {1450, -1, 1450}, {1451, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(shotsOf(c.level, c.group), c.shots) << c.level << " " << c.group;
        // HasLevel must agree with what a lookup really returns.
        EXPECT_EQ(LevelCase::getInstance()->HasLevel(c.level, c.group), c.shots != -1) << c.level << " " << c.group;
    }
}

TEST_F(LevelCaseTest, TwoCallsGiveIndependentRecords) {
    LevelCase::getInstance()->Table().SetMainDesign(5, makeMarked<5>);
    std::unique_ptr<LevelInitializer> a(LevelCase::getInstance()->GetLevelByIndex(5, -1));
    std::unique_ptr<LevelInitializer> b(LevelCase::getInstance()->GetLevelByIndex(5, -1));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}

}  // namespace
