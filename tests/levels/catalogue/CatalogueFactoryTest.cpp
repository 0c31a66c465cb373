/*
 * Checks that LevelCase::GetLevelByIndex turns a level number and a group into the right level
 * class, or into null where there is none. What to expect comes from two sources: the ranges in
 * CatalogueLevels::kRanges, asked through built(), and fixed lists of numbers at ends and seams,
 * which do not depend on that table. A class is recognised either by its name, composed in
 * className() and sought in the run-time type name by isClass(), or by a dynamic_cast to the type
 * itself.
 */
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
#include "levels/catalogue/PuzzleElementNew_Level_00815.h"
#include "levels/catalogue/PuzzleElementNew_Level_01073.h"
#include "levels/catalogue/PuzzleElementNew_Level_01074.h"
#include "levels/catalogue/PuzzleElementNew_Level_01215.h"
#include "levels/catalogue/PuzzleElementNew_Level_01216.h"
#include "levels/catalogue/PuzzleElementNew_Level_01450.h"

namespace {

class CatalogueFactoryTest : public LevelsTest {};

// Both ends of a range count as inside it. The two designs are looked up apart, so a number found
// only in a second-design range is not built for the default argument.
bool built(int level, bool secondDesign = false) {
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        if (range.secondDesign == secondDesign && range.first <= level && level <= range.last) return true;
    }
    return false;
}

// The class the factory builds: the second design's name ends in _00.
std::string className(int level, bool secondDesign) {
    // The longest name for a five-digit level takes 31 characters and the terminator, as in
    // PuzzleElementNew_Level_00001_00, so 40 bytes hold it uncut.
    char name[40];
    std::snprintf(name, sizeof name, "PuzzleElementNew_Level_%05d%s", level, secondDesign ? "_00" : "");
    return name;
}

// Mangled names carry the length first, so one name is never found inside a longer one.
bool isClass(const LevelInitializer& made, const std::string& name) {
    // The reference makes typeid give the object's dynamic class, provided the base is
    // polymorphic. For level 1 the text sought is 28PuzzleElementNew_Level_00001; the second
    // design's name starts with 31 instead, so it does not match although it contains the same 28
    // characters.
    return std::string(typeid(made).name()).find(std::to_string(name.size()) + name) != std::string::npos;
}

std::string nameOf(const LevelInitializer& made) { return typeid(made).name(); }

// Group 0 gives the second design of levels 1-100, any other group the main design; from level
// 101 on every group gives the main design.
TEST_F(CatalogueFactoryTest, EachNumberGivesItsOwnClassForEachGroup) {
    for (int level = 1; level <= 1450; ++level) {
        for (int group : {0, 1, -1}) {
            const bool second = group == 0 && level <= 100;
            // Numbers the table leaves out are skipped here; NumbersWithoutAClassGiveNull covers
            // the gaps beside the ranges.
            if (!built(level, second)) continue;
            // The caller owns the level it gets, so the unique_ptr frees it at the end of each
            // pass.
            std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, group));
            // This must stop the test rather than just record a failure, because the lines below
            // dereference the pointer.
            ASSERT_NE(made, nullptr) << "level " << level << " group " << group;
            EXPECT_TRUE(isClass(*made, className(level, second)))
                << "level " << level << " group " << group << " is " << nameOf(*made);
            for (int stored : {made->GetScorePerPop(), made->GetScorePerFall(), made->GetStar1Score(),
                               made->GetStar2Score(), made->GetStar3Score(), made->GetReachScore()}) {
                // Only divisibility is checked: a raw 213 stored as 2130 passes, and so does a
                // value of 0.
                EXPECT_EQ(stored % 10, 0) << "level " << level << ": stored values are ten times the raw ones";
            }
        }
    }
    // From here on the levels are fixed and do not go through built(), so a range missing from the
    // table cannot hide a missing class. The casts also tie the result to the compiled type, not
    // just to its name.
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
    // The boundaries of the two designs and of the last main stretch.
    const struct {
        int level;
        int group;
        std::string name;
    } bounds[] = {
        {1, 0, "PuzzleElementNew_Level_00001_00"},   {100, 0, "PuzzleElementNew_Level_00100_00"},
        {1, 1, "PuzzleElementNew_Level_00001"},      {100, -1, "PuzzleElementNew_Level_00100"},
        {101, 0, "PuzzleElementNew_Level_00101"},    {1074, 0, "PuzzleElementNew_Level_01074"},
        {1215, 1, "PuzzleElementNew_Level_01215"},   {1215, 0, "PuzzleElementNew_Level_01215"},
    };
    // Level 100 shows the switch between designs: group 0 gives the _00 class and group -1 the
    // plain one, while at 101 group 0 already gives the plain class.
    for (const auto& b : bounds) {
        std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(b.level, b.group));
        ASSERT_NE(made, nullptr) << b.name;
        EXPECT_TRUE(isClass(*made, b.name)) << b.name << " is " << nameOf(*made);
    }
}

// Each instantiation has the same signature, so the seam table can hold them as plain function
// pointers. A null level gives false, since a dynamic_cast of null is null.
template <class Level>
bool madeAs(int level, int group) {
    std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, group));
    return dynamic_cast<Level*>(made.get()) != nullptr;
}

// Either side of the ranges' seams, of the worlds' ends inside 257-544 and of the stretches.
TEST_F(CatalogueFactoryTest, EachSeamGivesTheClassesOnItsTwoSides) {
    struct Seam {
        int level;
        bool (*made)(int, int);
    };
    const Seam seams[] = {{256, madeAs<PuzzleElementNew_Level_00256>}, {257, madeAs<PuzzleElementNew_Level_00257>},
                          {311, madeAs<PuzzleElementNew_Level_00311>}, {312, madeAs<PuzzleElementNew_Level_00312>},
                          {406, madeAs<PuzzleElementNew_Level_00406>}, {407, madeAs<PuzzleElementNew_Level_00407>},
                          {544, madeAs<PuzzleElementNew_Level_00544>}, {545, madeAs<PuzzleElementNew_Level_00545>},
                          {814, madeAs<PuzzleElementNew_Level_00814>}, {815, madeAs<PuzzleElementNew_Level_00815>},
                          {1073, madeAs<PuzzleElementNew_Level_01073>}, {1074, madeAs<PuzzleElementNew_Level_01074>},
                          {1215, madeAs<PuzzleElementNew_Level_01215>}, {1216, madeAs<PuzzleElementNew_Level_01216>}};
    for (const Seam& seam : seams) {
        // Every seam level is tried against every class in the table, 14 by 14 for two groups.
        // Only the pair with equal numbers may succeed, so a level shifted by one fails twice: its
        // own class is refused and its neighbour's is accepted. Group 0 is left out because these
        // levels all lie past 100, where it gives the main design too.
        for (const Seam& other : seams) {
            for (int group : {1, -1}) {
                EXPECT_EQ(other.made(seam.level, group), other.level == seam.level)
                    << "level " << seam.level << " made as the class of " << other.level << ", group " << group;
            }
        }
    }
}

TEST_F(CatalogueFactoryTest, NumbersWithoutAClassGiveNull) {
    // Values below the first level and the one just past the last must give null in every group,
    // negative numbers included.
    for (int level : {0, -1, -64, 1451}) {
        for (int group : {0, 1, -1}) EXPECT_EQ(LevelCase::getInstance()->GetLevelByIndex(level, group), nullptr) << level;
    }
    // The numbers next to each range that no other range holds.
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        for (int level : {range.first - 1, range.last + 1}) {
            // Neighbours that belong to another main range are skipped: where one range ends at
            // 256 and the next starts at 257, neither number is a gap. built() is asked for the
            // main design alone, as that is what groups 1 and -1 select.
            if (level < 1 || level > 1450 || built(level)) continue;
            // Level group 0 falls back on the main design past the second design's levels.
            if (level > 100) {
                // At 100 or below, group 0 selects the second design, which may exist where the
                // main one does not, so null is expected only above that. The temporary unique_ptr
                // frees a level that is returned against expectation.
                EXPECT_EQ(std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, 0)), nullptr) << level;
            }
            for (int group : {1, -1}) {
                EXPECT_EQ(std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, group)), nullptr)
                    << level;
            }
        }
    }
}

}  // namespace
