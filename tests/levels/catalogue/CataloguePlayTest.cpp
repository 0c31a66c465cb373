#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CatalogueRange.h"
#include "LogCapture.h"
#include "WinRates.h"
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
// A designed level is won in at least this many of the playtest's 50 seeds.
constexpr int kWinsNeeded = 10;
// Levels played by one test; a sanitized level plays about ten times slower, so its blocks are smaller.
constexpr int kBlock = kSample ? 4 : 8;

struct Block {
    std::string name;
    std::vector<int> levels;
    // The level group the factory is asked with: 0 for the second design of levels 1-100.
    int group = -1;
};

WinRates winRatesOf(const CatalogueLevels::Range& range) {
    return WinRates::read(std::string(BUBBLES_SOURCE_DIR) + "/data/levels/winrates/" +
                          rangeFileName(range.first, range.last, range.secondDesign));
}

// The record that judges a range: its designed levels played on seeds the designer never used.
WinRates judgedRatesOf(const CatalogueLevels::Range& range) {
    return WinRates::read(std::string(BUBBLES_SOURCE_DIR) + "/data/levels/winrates/judged/" +
                          rangeFileName(range.first, range.last, range.secondDesign));
}

// The one level held to no win rate: its words fix every explicit cell, and no layout that meets
// them is won.
constexpr int kStatedException = 631;
// A judged level is played on every one of the judging seeds.
constexpr int kJudgingSeeds = 50;

const CatalogueLevels::Range& rangeOf(int level, bool secondDesign) {
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        if (range.secondDesign == secondDesign && level >= range.first && level <= range.last) return range;
    }
    throw std::out_of_range("level " + std::to_string(level) + " is in no range");
}

// The playtest's figure for a level: how often it was won, or that it was given, not designed.
std::string rateOf(const WinRates& rates, int level) {
    const WinRates::Record* record = rates.find(level);
    if (!record) return "given, not playtested";
    return "playtest won " + std::to_string(record->wins) + " of " + std::to_string(record->played) + " seeds" +
           (record->played < 50 ? " (stopped early)" : "") + (record->tied ? ", tied to the other design" : "") +
           (record->open ? ", open: rare after its redesigns" : "") +
           (record->exception ? ", the stated exception: its words fix a layout that is not won" : "");
}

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
    // The second design's levels share their numbers with main levels but have records of their own.
    const WinRates rates = winRatesOf(rangeOf(GetParam().levels.front(), group == 0));
    for (int level : GetParam().levels) {
        const SPlay play = PlayLevel(
            runner, [level, group] { return std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, group)); },
            kSeed + level, 0, 200, HeadlessPlayer::Policy::Strong);
        ASSERT_FALSE(play.ends.empty()) << "level " << level << " never ended";
        EXPECT_TRUE(play.won || play.gameOverAnimEnds == 1) << "level " << level << " lost without reaching its end";
        // Each level's outcome for the strong player, one seed and no extra shots; the win rates
        // over many seeds come from the survey tool (tools/survey).
        std::string outcome = (play.won ? "won in " : "lost after ") + std::to_string(play.turns) + " shots";
        outcome += "; " + rateOf(rates, level);
        const std::string name = (group == 0 ? "second design level " : "level ") + std::to_string(level);
        RecordProperty(group == 0 ? "second" + std::to_string(level) : "level" + std::to_string(level), outcome);
        std::cout << name << ": " << outcome << "\n";
    }
    for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.tag, "check") << line.message;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CataloguePlayTest, ::testing::ValuesIn(blocks()),
                         [](const ::testing::TestParamInfo<Block>& info) { return info.param.name; });

// A range as the win-rate test names it.
struct RangeName {
    CatalogueLevels::Range range;
    std::string name() const {
        return (range.secondDesign ? "SecondDesign" : "Levels") + std::to_string(range.first) + "To" + std::to_string(range.last);
    }
};

void PrintTo(const RangeName& range, std::ostream* out) { *out << range.name(); }

std::vector<RangeName> ranges() {
    std::vector<RangeName> out;
    // Both designs are playtested (the second with --second), each range with its own record.
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) out.push_back({range});
    return out;
}

class CatalogueWinRateTest : public ::testing::TestWithParam<RangeName> {};

// The rates come from the playtest tool (tools/levels/playtest_levels.py: too slow for the suite);
// the level tools' test checks that each record matches its level's data. A range not playtested yet
// has no record and is skipped. Tied and open levels are
// listed, not failed: the first are kept by design, the second wait for a better redesign.
TEST_P(CatalogueWinRateTest, DesignedLevelsAreWonOftenEnough) {
    const CatalogueLevels::Range& range = GetParam().range;
    const WinRates rates = winRatesOf(range);
    if (rates.missing()) GTEST_SKIP() << rates.error();
    ASSERT_EQ(rates.error(), "");
    std::string rare;
    for (const auto& [level, record] : rates.records()) {
        EXPECT_TRUE(level >= range.first && level <= range.last) << "level " << level << " is outside the range";
        if (record.exception) {
            EXPECT_EQ(level, kStatedException) << "level " << level << " is no stated exception";
            std::cout << "level " << level << ": the stated exception, won " << record.wins << " of " << record.played << "\n";
        } else if (record.tied || record.open) {
            if (record.wins < kWinsNeeded) rare += " " + std::to_string(level);
            EXPECT_TRUE(record.tied || record.wins < kWinsNeeded) << "level " << level << " is won often enough: not open";
        } else {
            EXPECT_GE(record.wins, kWinsNeeded) << "level " << level << ": " << rateOf(rates, level);
        }
    }
    RecordProperty("rare", rare);
    if (!rare.empty()) std::cout << "won fewer than " << kWinsNeeded << " of 50, tied or open:" << rare << "\n";
}

// The judged record: every designed level played on all the judging seeds, which the designer never
// used, and won at least kWinsNeeded times; the stated exception is named as such, tied and open
// levels are listed, and the designed levels not judged yet are named.
TEST_P(CatalogueWinRateTest, DesignedLevelsAreWonOnSeedsTheDesignerNeverUsed) {
    const CatalogueLevels::Range& range = GetParam().range;
    const WinRates judged = judgedRatesOf(range);
    if (judged.missing()) GTEST_SKIP() << "not judged yet: " << judged.error();
    ASSERT_EQ(judged.error(), "");
    const WinRates screened = winRatesOf(range);
    std::string rare;
    std::string unjudged;
    for (const auto& [level, record] : judged.records()) {
        EXPECT_TRUE(level >= range.first && level <= range.last) << "level " << level << " is outside the range";
        EXPECT_EQ(record.played, kJudgingSeeds) << "level " << level << " is judged on all the judging seeds";
        EXPECT_NE(screened.find(level), nullptr) << "level " << level << " is judged but not designed";
        if (record.exception) {
            EXPECT_EQ(level, kStatedException) << "level " << level << " is no stated exception";
            std::cout << "level " << level << ": the stated exception, won " << record.wins << " of " << record.played << "\n";
        } else if (record.tied || record.open) {
            if (record.wins < kWinsNeeded) rare += " " + std::to_string(level);
            EXPECT_TRUE(record.tied || record.wins < kWinsNeeded) << "level " << level << " is won often enough: not open";
        } else {
            EXPECT_GE(record.wins, kWinsNeeded) << "level " << level << " won " << record.wins << " of " << record.played
                                                << " on the judging seeds";
        }
    }
    for (const auto& [level, record] : screened.records()) {
        if (!judged.find(level)) unjudged += " " + std::to_string(level);
    }
    RecordProperty("rare", rare);
    RecordProperty("unjudged", unjudged);
    if (!rare.empty()) std::cout << "judged: won fewer than " << kWinsNeeded << " of 50, tied or open:" << rare << "\n";
    if (!unjudged.empty()) std::cout << "designed levels not judged yet:" << unjudged << "\n";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueWinRateTest, ::testing::ValuesIn(ranges()),
                         [](const ::testing::TestParamInfo<RangeName>& info) { return info.param.name(); });

TEST(WinRatesTest, ReadsRecordsAndRefusesDamagedLines) {
    const WinRates good =
        WinRates::parse("# a record\n5 10 12 00ff\n\n7 3 50 abcd tied  # kept\n8 2 50 0a0a open\n9 0 50 0b0b exception\n", "r");
    ASSERT_EQ(good.error(), "");
    ASSERT_EQ(good.records().size(), 4u);
    EXPECT_TRUE(good.find(9)->exception);
    EXPECT_FALSE(good.find(8)->exception || good.find(9)->open || good.find(9)->tied);
    EXPECT_EQ(good.find(5)->played, 12);
    EXPECT_TRUE(good.find(7)->tied);
    EXPECT_FALSE(good.find(7)->open);
    EXPECT_TRUE(good.find(8)->open);
    EXPECT_FALSE(good.find(5)->tied || good.find(5)->open);
    EXPECT_EQ(good.find(6), nullptr);
    for (const char* line : {"5 10 12", "5 ten 12 00ff", "5 10 12 00ff kept", "5 10 12 00ff tied more", "5 13 12 00ff",
                             "4 10 12 00ff"}) {
        const WinRates bad = WinRates::parse(std::string("4 1 2 aa\n") + line + "\n", "r");
        EXPECT_NE(bad.error().find("r:2:"), std::string::npos) << line << ": " << bad.error();
        EXPECT_TRUE(bad.records().empty()) << line;
    }
    EXPECT_TRUE(WinRates::read("/nonexistent/levels.txt").missing());
    EXPECT_FALSE(good.missing());
}

TEST(CataloguePlaySampleTest, SpreadsOverTheRangeFromItsFirstToItsLastLevel) {
    EXPECT_EQ(sampleOf({1, 64}, 8), (std::vector<int>{1, 10, 19, 28, 37, 46, 55, 64}));
    EXPECT_EQ(sampleOf({257, 544}, 3), (std::vector<int>{257, 400, 544}));
    EXPECT_EQ(sampleOf({5, 6}, 8), (std::vector<int>{5, 6})) << "a range smaller than the sample is played whole";
    EXPECT_EQ(sampleOf({5, 9}, 0), (std::vector<int>{5, 6, 7, 8, 9})) << "no sample: every level";
}

}  // namespace
