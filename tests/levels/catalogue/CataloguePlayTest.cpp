#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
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
// A judged level is played on every seed of a range of at least this many, and wins at least one
// play in kJudgedRate: on fifty plays luck alone put a level won one time in five under the line on
// nearly half of all seed sets.
constexpr int kJudgedPlays = 200;
constexpr int kJudgedRate = 5;
// Seeds a judging range never takes: the designer screens its layouts on seeds up to 1000, and
// 1001-1050 judged fifty plays a level before. A level still standing on those retired seeds is
// held to what they asked (kWinsNeeded of all 50) and named as not judged on fresh seeds yet.
constexpr int kSeedsNeverJudging = 1050;
constexpr int kRetiredFirst = 1001;
constexpr int kRetiredLast = 1050;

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

// What a judged record says of its level. A level standing on the retired seeds alone is held to
// what they asked and waits to be judged on fresh ones.
struct JudgedVerdict {
    std::string fault;  // empty when the record holds
    bool retired = false;
    bool rare = false;  // tied or open, and under the line: listed, not failed
};

JudgedVerdict judgedVerdict(int level, const WinRates::Record& record) {
    JudgedVerdict out;
    const std::string played = "level " + std::to_string(level) + " won " + std::to_string(record.wins) + " of " +
                               std::to_string(record.played) + " on seeds " + std::to_string(record.firstSeed) + "-" +
                               std::to_string(record.lastSeed);
    if (record.exception) {
        if (level != kStatedException) out.fault = "level " + std::to_string(level) + " is no stated exception";
        return out;
    }
    out.retired = record.firstSeed == kRetiredFirst && record.lastSeed == kRetiredLast;
    const bool under = out.retired ? record.wins < kWinsNeeded : record.wins * kJudgedRate < record.played;
    if (!out.retired && record.firstSeed <= kSeedsNeverJudging) {
        out.fault = played + ": a range the designer or an earlier judgement used, or none named";
    } else if (!out.retired && record.played < kJudgedPlays) {
        out.fault = played + ": too few plays to judge";
    } else if (record.open && !under) {
        out.fault = played + ": won often enough, not open";
    } else if (record.tied || record.open) {
        out.rare = under;
    } else if (under) {
        out.fault = played + (out.retired ? ": fewer than " + std::to_string(kWinsNeeded) + " wins"
                                          : ": less than one play in " + std::to_string(kJudgedRate));
    }
    return out;
}

// The judged record: every designed level played on all the seeds of the range it stands under, which
// the designer never used, and won at least one play in kJudgedRate; the stated exception is named as
// such, tied and open levels are listed, and the designed levels not judged on fresh seeds yet are
// named.
TEST_P(CatalogueWinRateTest, DesignedLevelsAreWonOnSeedsTheDesignerNeverUsed) {
    const CatalogueLevels::Range& range = GetParam().range;
    const WinRates judged = judgedRatesOf(range);
    if (judged.missing()) GTEST_SKIP() << "not judged yet: " << judged.error();
    ASSERT_EQ(judged.error(), "");
    const WinRates screened = winRatesOf(range);
    std::string rare;
    std::set<int> unjudged;
    for (const auto& [level, record] : judged.records()) {
        EXPECT_TRUE(level >= range.first && level <= range.last) << "level " << level << " is outside the range";
        EXPECT_NE(screened.find(level), nullptr) << "level " << level << " is judged but not designed";
        const JudgedVerdict verdict = judgedVerdict(level, record);
        EXPECT_EQ(verdict.fault, "");
        if (verdict.retired) unjudged.insert(level);
        if (verdict.rare) rare += " " + std::to_string(level);
        if (record.exception) {
            std::cout << "level " << level << ": the stated exception, won " << record.wins << " of " << record.played << "\n";
        }
    }
    for (const auto& [level, record] : screened.records()) {
        if (!judged.find(level)) unjudged.insert(level);
    }
    std::string unjudgedList;
    for (int level : unjudged) unjudgedList += " " + std::to_string(level);
    RecordProperty("rare", rare);
    RecordProperty("unjudged", unjudgedList);
    if (!rare.empty()) std::cout << "judged: won less than one play in " << kJudgedRate << ", tied or open:" << rare << "\n";
    if (!unjudged.empty()) std::cout << "designed levels not judged on fresh seeds yet:" << unjudgedList << "\n";
}

// The verdict on records that show each fault, and on the records that hold.
TEST(CatalogueJudgedVerdictTest, FailsALevelUnderTheMarginOrOnSeedsThatCannotJudge) {
    struct Case {
        const char* name;
        int level, wins, played, firstSeed, lastSeed;
        bool tied, open, exception;
        bool fails, retired, rare;
    };
    const Case cases[] = {
        {"one play in five", 5, 40, 200, 200001, 200200, false, false, false, false, false, false},
        {"just under it", 5, 39, 200, 200001, 200200, false, false, false, true, false, false},
        {"more plays, the same rate", 5, 60, 300, 300001, 300300, false, false, false, false, false, false},
        {"too few plays", 5, 199, 199, 200001, 200199, false, false, false, true, false, false},
        {"the designer's seeds", 5, 200, 200, 1, 200, false, false, false, true, false, false},
        {"reaching into retired seeds", 5, 200, 200, 1001, 1200, false, false, false, true, false, false},
        {"no range named", 5, 200, 200, 0, 0, false, false, false, true, false, false},
        {"retired and won often enough", 5, 10, 50, 1001, 1050, false, false, false, false, true, false},
        {"retired and short", 5, 9, 50, 1001, 1050, false, false, false, true, true, false},
        {"tied and short", 5, 3, 200, 200001, 200200, true, false, false, false, false, true},
        {"open and short", 5, 3, 200, 200001, 200200, false, true, false, false, false, true},
        {"open but won often enough", 5, 40, 200, 200001, 200200, false, true, false, true, false, false},
        {"the stated exception", kStatedException, 0, 200, 200001, 200200, false, false, true, false, false, false},
        {"an exception not stated", 5, 0, 200, 200001, 200200, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        WinRates::Record record;
        record.wins = c.wins;
        record.played = c.played;
        record.firstSeed = c.firstSeed;
        record.lastSeed = c.lastSeed;
        record.tied = c.tied;
        record.open = c.open;
        record.exception = c.exception;
        const JudgedVerdict verdict = judgedVerdict(c.level, record);
        EXPECT_EQ(!verdict.fault.empty(), c.fails) << c.name << ": " << verdict.fault;
        EXPECT_EQ(verdict.retired, c.retired) << c.name;
        EXPECT_EQ(verdict.rare, c.rare) << c.name;
    }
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
    for (const char* line : {"seeds 5", "seeds 9-3", "seeds 0-4", "seeds 1-4 5", "seeds 1-4x"}) {
        const WinRates bad = WinRates::parse(std::string("4 1 2 aa\n") + line + "\n", "r");
        EXPECT_NE(bad.error().find("r:2:"), std::string::npos) << line << ": " << bad.error();
        EXPECT_TRUE(bad.records().empty()) << line;
    }
    const WinRates fewer = WinRates::parse("seeds 1-4\n5 1 3 aa\n", "r");
    EXPECT_NE(fewer.error().find("r:2:"), std::string::npos) << "3 plays under seeds 1-4: " << fewer.error();
    const WinRates judged = WinRates::parse("4 1 2 aa\nseeds 11-14\n5 2 4 bb\nseeds 21-23\n6 3 3 cc open\n", "r");
    ASSERT_EQ(judged.error(), "");
    EXPECT_EQ(judged.find(4)->firstSeed, 0) << "no seeds line before it";
    EXPECT_EQ(std::make_pair(judged.find(5)->firstSeed, judged.find(5)->lastSeed), std::make_pair(11, 14));
    EXPECT_EQ(std::make_pair(judged.find(6)->firstSeed, judged.find(6)->lastSeed), std::make_pair(21, 23));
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
