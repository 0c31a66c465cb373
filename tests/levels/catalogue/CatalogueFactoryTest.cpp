#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>

#include "levels/LevelCase.h"
#include "levels/LevelsTest.h"
#include "levels/catalogue/PuzzleElementNew_Level_00001.h"
#include "levels/catalogue/PuzzleElementNew_Level_00256.h"

namespace {

class CatalogueFactoryTest : public LevelsTest {};

// The last level of the ranges built so far.
constexpr int kLastBuilt = 256;

std::string className(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "PuzzleElementNew_Level_%05d", level);
    return name;
}

TEST_F(CatalogueFactoryTest, EachNumberGivesItsOwnClassForBothGroups) {
    for (int level = 1; level <= kLastBuilt; ++level) {
        for (int group : {1, -1}) {
            std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, group));
            ASSERT_NE(made, nullptr) << "level " << level << " group " << group;
            const LevelInitializer& madeLevel = *made;
            EXPECT_NE(std::string(typeid(madeLevel).name()).find(className(level)), std::string::npos)
                << "level " << level << " is " << typeid(madeLevel).name();
            for (int stored : {made->GetScorePerPop(), made->GetScorePerFall(), made->GetStar1Score(),
                               made->GetStar2Score(), made->GetStar3Score(), made->GetReachScore()}) {
                EXPECT_EQ(stored % 10, 0) << "level " << level << ": stored values are ten times the raw ones";
            }
        }
    }
    std::unique_ptr<LevelInitializer> first(LevelCase::getInstance()->GetLevelByIndex(1, 1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_00001*>(first.get()), nullptr);
    std::unique_ptr<LevelInitializer> last(LevelCase::getInstance()->GetLevelByIndex(kLastBuilt, -1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_00256*>(last.get()), nullptr);
}

TEST_F(CatalogueFactoryTest, NumbersWithoutAClassGiveNull) {
    for (int level : {0, -1, -64, 1451}) {
        EXPECT_EQ(LevelCase::getInstance()->GetLevelByIndex(level, 1), nullptr) << level;
    }
    int unbuilt = 1;
    while (unbuilt <= 1450 && std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(unbuilt, 1))) {
        ++unbuilt;
    }
    ASSERT_GT(unbuilt, kLastBuilt);
    if (unbuilt <= 1450) {
        EXPECT_EQ(LevelCase::getInstance()->GetLevelByIndex(unbuilt, -1), nullptr) << unbuilt;
    }
}

}  // namespace
