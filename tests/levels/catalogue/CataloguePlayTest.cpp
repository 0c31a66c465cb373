#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "board/BoardTest.h"
#include "board/LevelInitializer.h"
#include "board/LevelPlay.h"
#include "levels/LevelCase.h"

namespace {

constexpr int kBlock = 8;

// Each block of levels is played in its own test, so the blocks run side by side.
class CataloguePlayTest : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(CataloguePlayTest, EveryLevelIsPlayedToItsEndWithoutAFailedCheck) {
    engine::testing::LogCapture log;
    scene();  // the running scene
    for (int level = GetParam(); level < GetParam() + kBlock; ++level) {
        const SPlay play = PlayLevel(
            runner, [level] { return std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, -1)); },
            kSeed + level, 0);
        ASSERT_FALSE(play.ends.empty()) << "level " << level << " never ended";
        EXPECT_TRUE(play.won || play.gameOverAnimEnds == 1) << "level " << level << " lost without reaching its end";
    }
    for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.tag, "check") << line.message;
}

INSTANTIATE_TEST_SUITE_P(Levels1To256, CataloguePlayTest, ::testing::Range(1, 257, kBlock));

}  // namespace
