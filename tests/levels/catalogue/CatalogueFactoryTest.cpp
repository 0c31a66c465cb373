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
#include "levels/catalogue/PuzzleElementNew_Level_00257.h"
#include "levels/catalogue/PuzzleElementNew_Level_00311.h"
#include "levels/catalogue/PuzzleElementNew_Level_00312.h"
#include "levels/catalogue/PuzzleElementNew_Level_00406.h"
#include "levels/catalogue/PuzzleElementNew_Level_00407.h"
#include "levels/catalogue/PuzzleElementNew_Level_00544.h"
#include "levels/catalogue/PuzzleElementNew_Level_00545.h"
#include "levels/catalogue/PuzzleElementNew_Level_00814.h"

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
}

template <class Level>
bool madeAs(int level, int group) {
    std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, group));
    return dynamic_cast<Level*>(made.get()) != nullptr;
}

// Either side of the ranges' seams and of the worlds' ends inside 257-544.
TEST_F(CatalogueFactoryTest, EachSeamGivesTheClassesOnItsTwoSides) {
    struct Seam {
        int level;
        bool (*made)(int, int);
    };
    const Seam seams[] = {{256, madeAs<PuzzleElementNew_Level_00256>}, {257, madeAs<PuzzleElementNew_Level_00257>},
                          {311, madeAs<PuzzleElementNew_Level_00311>}, {312, madeAs<PuzzleElementNew_Level_00312>},
                          {406, madeAs<PuzzleElementNew_Level_00406>}, {407, madeAs<PuzzleElementNew_Level_00407>},
                          {544, madeAs<PuzzleElementNew_Level_00544>}, {545, madeAs<PuzzleElementNew_Level_00545>}};
    for (const Seam& seam : seams) {
        for (const Seam& other : seams) {
            for (int group : {1, -1}) {
                EXPECT_EQ(other.made(seam.level, group), other.level == seam.level)
                    << "level " << seam.level << " made as the class of " << other.level << ", group " << group;
            }
        }
    }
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
