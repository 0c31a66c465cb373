#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardTest.h"
#include "board/LevelPlay.h"
#include "board/RandomLevelInitializer.h"
#include "codes/GridMeasures.h"
#include "levels/LevelX10.h"

namespace {

// A small hand-made record: rows of three colours under a row of diamonds (three rows unless
// more are asked for).
class SmallLevel : public RandomLevelInitializer {
public:
    SmallLevel(int shots, int goal, int rows = 4) {
        m_rows = rows;
        m_limitType = 0;
        m_shots = shots;
        m_goalType = goal;
        SetScorePerPop(1);
        SetScorePerFall(10);
        SetStar1Score(50);
        SetStar2Score(100);
        SetStar3Score(150);
        for (int color : {0, 1, 2}) addColor(color);
        for (int col = 0; col < kBoardColumns; ++col) {
            setColorAt(9, col, 0);
            for (int row = 1; row < rows; ++row) setColorAt(1 + (col / 2 + row) % 3, col, row);
        }
    }
};

// A hand-made record from rows of 11 cells ('-' empty, '1'-'6' a colour slot, 'X' dark), to be
// cleared in `shots` shots, with the colours 0 and 1.
class DrawnLevel : public RandomLevelInitializer {
public:
    DrawnLevel(const std::vector<std::string>& rows, int shots) {
        m_rows = static_cast<int>(rows.size());
        m_limitType = 0;
        m_shots = shots;
        m_goalType = 1;
        SetScorePerPop(1);
        SetScorePerFall(10);
        SetStar1Score(50);
        SetStar2Score(100);
        SetStar3Score(150);
        for (int color : {0, 1}) addColor(color);
        for (int row = 0; row < m_rows; ++row) {
            for (int col = 0; col < kBoardColumns; ++col) {
                const char cell = rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
                setColorAt(cell == '-' ? 0 : cell == 'X' ? 7 : cell - '0', col, row);
            }
        }
    }
};

// A pair of slot 1 in the top corner holding a chain of dark cells, and `bottom`'s rows under it.
std::vector<std::string> hangingFromTheCorner(const std::vector<std::string>& bottom) {
    std::vector<std::string> rows = {"11---------", "-X---------", "--X--------", "--X--------", "---X-------", "---X-------"};
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    return rows;
}

class HeadlessPlayerTest : public BoardTest {
protected:
    // Plays a fresh scene from fill to its end with the generator seeded as given.
    SPlay playOnce(const std::function<std::unique_ptr<LevelInitializer>()>& make, long seed, int grants,
                   HeadlessPlayer::Policy policy = HeadlessPlayer::Policy::Simple) {
        scene();  // the running scene
        return PlayLevel(runner, make, seed, grants, 200, policy);
    }
    static std::unique_ptr<LevelInitializer> x10() { return std::make_unique<LevelX10>(); }
};

TEST_F(HeadlessPlayerTest, LevelX10IsPlayedFromFillToItsWin) {
    const SPlay play = playOnce(x10, kSeed, 20);
    ASSERT_TRUE(play.won);
    ASSERT_FALSE(play.ends.empty());
    EXPECT_EQ(play.ends.back(), std::make_pair(true, EOnGameEndWon));
    EXPECT_GT(play.turns, 0);
    EXPECT_EQ(play.earlyShots, 0);
}

TEST_F(HeadlessPlayerTest, TheSameSeedAndScriptGiveTheSameLog) {
    const SPlay first = playOnce(x10, 777, 20);
    const SPlay second = playOnce(x10, 777, 20);
    EXPECT_FALSE(first.log.empty());
    EXPECT_EQ(first.log, second.log);
}

TEST_F(HeadlessPlayerTest, ASmallBoardIsCleared) {
    const SPlay play = playOnce([] { return std::make_unique<SmallLevel>(60, 1); }, kSeed, 0);
    ASSERT_TRUE(play.won);
    EXPECT_EQ(play.ends.back(), std::make_pair(true, EOnGameEndWon));
}

TEST_F(HeadlessPlayerTest, NoShotIsFiredBeforeTheEntryScrollOrThePreviousTurnHasEnded) {
    // 16 rows, twice the rows in reach: the board scrolls in before the first shot.
    const SPlay play = playOnce([] { return std::make_unique<SmallLevel>(40, 1, 16); }, kSeed, 0);
    ASSERT_GT(play.turns, 5);
    EXPECT_EQ(play.earlyShots, 0);
}

TEST_F(HeadlessPlayerTest, ALevelOutOfShotsIsLostAndReachesItsEnd) {
    const SPlay play = playOnce([] { return std::make_unique<SmallLevel>(2, 1); }, kSeed, 1);
    EXPECT_FALSE(play.won);
    // The first loss was answered by a grant, the second ended the level.
    ASSERT_EQ(play.ends.size(), 2u);
    for (const auto& end : play.ends) EXPECT_EQ(end, std::make_pair(false, EOnGameEndOutOfShots));
    EXPECT_NE(std::find(play.log.begin(), play.log.end(), "grant"), play.log.end());
    EXPECT_EQ(play.gameOverAnimEnds, 1);
}

// A player that takes over a play whose loss was answered with more shots (a helper stepping in)
// plays those shots: the end reported before it came is not its own.
TEST_F(HeadlessPlayerTest, APlayerTakingOverAfterAGrantPlaysTheGrantedShots) {
    scene();
    const SPlay play = PlayLevel(runner, [] { return std::make_unique<SmallLevel>(2, 1); }, kSeed, 0, 200,
                                 HeadlessPlayer::Policy::Simple, true);
    EXPECT_GT(play.turns, 0);
    ASSERT_EQ(play.ends.size(), 2u);
    for (const auto& end : play.ends) EXPECT_EQ(end, std::make_pair(false, EOnGameEndOutOfShots));
}

TEST_F(HeadlessPlayerTest, TheStrongPolicyTakesTheShotThatDropsTheMost) {
    // Everything hangs from the pair in the top corner by a chain of dark cells; one shot to clear.
    // The biggest group (eight at the chain's end) pops and leaves the pair and the chain; the
    // pair's three drop all the rest.
    const std::vector<std::string> board = hangingFromTheCorner({"----1111---", "---1111----"});
    const auto make = [&] { return std::make_unique<DrawnLevel>(board, 1); };
    const SPlay simple = playOnce(make, kSeed, 0, HeadlessPlayer::Policy::Simple);
    const SPlay strong = playOnce(make, kSeed, 0, HeadlessPlayer::Policy::Strong);
    EXPECT_FALSE(simple.won);
    EXPECT_TRUE(strong.won);
    EXPECT_EQ(strong.turns, 1);
    EXPECT_EQ(strong.earlyShots, 0);
}

TEST_F(HeadlessPlayerTest, TheStrongPolicySwapsWhenTheNextBubbleDoesBetter) {
    // Only slot 1 wins in one shot (its pair holds the chain and the rest); slot 2 pops its pair
    // and leaves the chain. Over the seeds some deal slot 2 first and slot 1 next.
    const std::vector<std::string> board = hangingFromTheCorner({"----22-----"});
    const auto make = [&] { return std::make_unique<DrawnLevel>(board, 3); };
    int swaps = 0;
    for (long seed = 1; seed <= 16; ++seed) {
        const SPlay play = playOnce(make, seed, 0, HeadlessPlayer::Policy::Strong);
        if (std::find(play.log.begin(), play.log.end(), "swap") == play.log.end()) continue;
        ++swaps;
        EXPECT_TRUE(play.won) << "seed " << seed;
        EXPECT_EQ(play.turns, 1) << "seed " << seed;
    }
    EXPECT_GT(swaps, 0);
}

}  // namespace
