#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "board/BoardTest.h"
#include "board/LevelInitializer.h"
#include "board/LevelPlay.h"
#include "levels/LevelCase.h"
#include "levels/catalogue/CatalogueLevels.h"

// Set by the sanitizer build: play this many levels spread over each range, not every level.
#ifndef BUBBLES_CATALOGUE_PLAY_SAMPLE
#define BUBBLES_CATALOGUE_PLAY_SAMPLE 0
#endif

namespace {

constexpr int kSample = BUBBLES_CATALOGUE_PLAY_SAMPLE;
// Levels played by one test; a sanitized level plays about ten times slower, so its blocks are smaller.
constexpr int kBlock = kSample ? 4 : 8;

struct Block {
    std::string name;
    std::vector<int> levels;
    // The level group the factory is asked with: 0 for the second design of levels 1-100.
    int group = -1;
};

void PrintTo(const Block& block, std::ostream* out) { *out << block.name; }

// The levels of a range that the sample plays: the first, the last and the others evenly between.
std::vector<int> sampleOf(const CatalogueLevels::Range& range, int size) {
    const int count = range.last - range.first + 1;
    if (size <= 0 || size >= count) size = count;
    std::vector<int> out;
    for (int i = 0; i < size; ++i) {
        out.push_back(range.first + (size == 1 ? 0 : i * (count - 1) / (size - 1)));
    }
    return out;
}

// Blocks of kBlock levels, each a test of its own so that the blocks run side by side.
std::vector<Block> blocks() {
    std::vector<Block> out;
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        const std::vector<int> levels = sampleOf(range, kSample);
        for (size_t i = 0; i < levels.size(); i += kBlock) {
            Block block;
            block.group = range.secondDesign ? 0 : -1;
            block.levels.assign(levels.begin() + static_cast<long>(i),
                                levels.begin() + static_cast<long>(std::min(levels.size(), i + kBlock)));
            // A block of a sample names each of its levels, a block of every level its first and last.
            block.name = range.secondDesign ? "SecondDesign" : "Levels";
            if (kSample) {
                const size_t prefix = block.name.size();
                for (int level : block.levels) block.name += (block.name.size() > prefix ? "_" : "") + std::to_string(level);
            } else {
                block.name += std::to_string(block.levels.front()) + "To" + std::to_string(block.levels.back());
            }
            out.push_back(block);
        }
    }
    return out;
}

class CataloguePlayTest : public BoardTest, public ::testing::WithParamInterface<Block> {};

TEST_P(CataloguePlayTest, EveryLevelIsPlayedToItsEndWithoutAFailedCheck) {
    engine::testing::LogCapture log;
    scene();  // the running scene
    const int group = GetParam().group;
    for (int level : GetParam().levels) {
        const SPlay play = PlayLevel(
            runner, [level, group] { return std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, group)); },
            kSeed + level, 0, 200, HeadlessPlayer::Policy::Strong);
        ASSERT_FALSE(play.ends.empty()) << "level " << level << " never ended";
        EXPECT_TRUE(play.won || play.gameOverAnimEnds == 1) << "level " << level << " lost without reaching its end";
        // Each level's outcome for the strong player, one seed and no extra shots; the win rates
        // over many seeds come from the survey tool (tools/survey).
        const std::string outcome = (play.won ? "won in " : "lost after ") + std::to_string(play.turns) + " shots";
        const std::string name = (group == 0 ? "second design level " : "level ") + std::to_string(level);
        RecordProperty(group == 0 ? "second" + std::to_string(level) : "level" + std::to_string(level), outcome);
        std::cout << name << ": " << outcome << "\n";
    }
    for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.tag, "check") << line.message;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CataloguePlayTest, ::testing::ValuesIn(blocks()),
                         [](const ::testing::TestParamInfo<Block>& info) { return info.param.name; });

TEST(CataloguePlaySampleTest, SpreadsOverTheRangeFromItsFirstToItsLastLevel) {
    EXPECT_EQ(sampleOf({1, 64}, 8), (std::vector<int>{1, 10, 19, 28, 37, 46, 55, 64}));
    EXPECT_EQ(sampleOf({257, 544}, 3), (std::vector<int>{257, 400, 544}));
    EXPECT_EQ(sampleOf({5, 6}, 8), (std::vector<int>{5, 6})) << "a range smaller than the sample is played whole";
    EXPECT_EQ(sampleOf({5, 9}, 0), (std::vector<int>{5, 6, 7, 8, 9})) << "no sample: every level";
}

}  // namespace
