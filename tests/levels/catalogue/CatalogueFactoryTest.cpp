#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>

#include "levels/LevelCase.h"
#include "levels/LevelsTest.h"
#include "levels/catalogue/PuzzleElementNew_Level_00001.h"
#include "levels/catalogue/CatalogueLevels.h"
#include "levels/catalogue/PuzzleElementNew_Level_00256.h"
#include "levels/catalogue/PuzzleElementNew_Level_00545.h"
#include "levels/catalogue/PuzzleElementNew_Level_00814.h"
#include "levels/catalogue/PuzzleElementNew_Level_00815.h"
#include "levels/catalogue/PuzzleElementNew_Level_01073.h"
#include "levels/catalogue/PuzzleElementNew_Level_01216.h"
#include "levels/catalogue/PuzzleElementNew_Level_01450.h"

namespace {

class CatalogueFactoryTest : public LevelsTest {};

bool built(int level) {
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        if (range.first <= level && level <= range.last) return true;
    }
    return false;
}

std::string className(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "PuzzleElementNew_Level_%05d", level);
    return name;
}

TEST_F(CatalogueFactoryTest, EachNumberGivesItsOwnClassForBothGroups) {
    for (int level = 1; level <= 1450; ++level) {
        if (!built(level)) continue;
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
    std::unique_ptr<LevelInitializer> last(LevelCase::getInstance()->GetLevelByIndex(256, -1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_00256*>(last.get()), nullptr);
    std::unique_ptr<LevelInitializer> later(LevelCase::getInstance()->GetLevelByIndex(545, 1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_00545*>(later.get()), nullptr);
    std::unique_ptr<LevelInitializer> lastLater(LevelCase::getInstance()->GetLevelByIndex(814, -1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_00814*>(lastLater.get()), nullptr);
    std::unique_ptr<LevelInitializer> lastRange(LevelCase::getInstance()->GetLevelByIndex(1216, 1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_01216*>(lastRange.get()), nullptr);
    std::unique_ptr<LevelInitializer> lastOfAll(LevelCase::getInstance()->GetLevelByIndex(1450, -1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_01450*>(lastOfAll.get()), nullptr);
    std::unique_ptr<LevelInitializer> next(LevelCase::getInstance()->GetLevelByIndex(815, 1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_00815*>(next.get()), nullptr);
    std::unique_ptr<LevelInitializer> lastNext(LevelCase::getInstance()->GetLevelByIndex(1073, -1));
    EXPECT_NE(dynamic_cast<PuzzleElementNew_Level_01073*>(lastNext.get()), nullptr);
}

TEST_F(CatalogueFactoryTest, NumbersWithoutAClassGiveNull) {
    for (int level : {0, -1, -64, 1451}) {
        EXPECT_EQ(LevelCase::getInstance()->GetLevelByIndex(level, 1), nullptr) << level;
    }
    // The numbers next to each range that no other range holds.
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        for (int level : {range.first - 1, range.last + 1}) {
            if (level < 1 || level > 1450 || built(level)) continue;
            for (int group : {1, -1}) {
                EXPECT_EQ(std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, group)), nullptr)
                    << level;
            }
        }
    }
}

}  // namespace
