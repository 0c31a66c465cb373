// The reconciliation of stored level results and coins with the game server's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "app/FBUserDefault.h"
#include "engine/UserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/level/LevelResultsSync.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"

namespace {

std::vector<std::string> text(const std::vector<buSLevelData>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(std::to_string(row.level) + ":" + std::to_string(row.stars) + ":" + std::to_string(row.score));
    }
    return out;
}

class LevelResultsSyncTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Wallet::resetInstance();
        LevelsFactory::resetInstance();
        RazuzezEvuder::resetInstance();
        users()->setUser("1000");
    }
    void TearDown() override {
        RazuzezEvuder::resetInstance();
        LevelsFactory::resetInstance();
        GameTest::TearDown();
    }
    static FBUserDefault* users() { return FBUserDefault::getInstance(); }
    static void store(int index, int stars, int score) {
        users()->setLevelStars(index, stars);
        users()->setLevelScore(index, score);
    }
    static std::string stored(int index) {
        return std::to_string(users()->getLevelStars(index)) + ":" + std::to_string(users()->getLevelScore(index));
    }
};

// Local levels 1-3 (indices 0-2) against server rows, for a server reset count below, equal to and
// above the local one (1).
TEST_F(LevelResultsSyncTest, TheResetCountMatrix) {
    struct Case {
        const char* name;
        int serverReset;
        std::vector<std::string> uploaded;
        std::vector<std::string> afterwards;  // indices 0, 1, 2
        int localReset;
    };
    const Case cases[] = {
        // Every local result goes up under the local count; nothing of the server's is kept.
        {"server below", 0, {"0:3:500", "1:2:300", "2:1:100"}, {"3:500", "2:300", "1:100"}, 1},
        // Level by level: the better score wins; the level the server lacks goes up; equal stays.
        {"equal", 1, {"2:1:100", "1:2:300"}, {"3:500", "2:300", "1:100"}, 1},
        // The server's count is adopted, and its rows fill the fresh keys.
        {"server above", 2, {}, {"1:400", "3:900", "-1:-1"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        users()->setIntegerForKey("resetData", 1);
        store(0, 3, 500);
        store(1, 2, 300);
        store(2, 1, 100);
        buSMyLevelsData data;
        data.resetCount = c.serverReset;
        data.levels = {{0, 1, 400}, {1, 3, 900}};
        if (c.serverReset == 1) data.levels = {{0, 3, 500}, {1, 1, 200}};
        const auto uploaded = LevelResultsSync::Apply(data, fbErrorSuccess, LevelResultsSync::Now());
        EXPECT_EQ(text(uploaded), c.uploaded);
        EXPECT_EQ(users()->getIntegerForKey("resetData", 0), c.localReset);
        EXPECT_EQ((std::vector<std::string>{stored(0), stored(1), stored(2)}), c.afterwards);
    }
}

// A better server score takes the level but never lowers its stars.
TEST_F(LevelResultsSyncTest, ABetterServerScoreKeepsMoreLocalStars) {
    store(0, 3, 500);
    buSMyLevelsData data;
    data.levels = {{0, 1, 800}};
    EXPECT_TRUE(LevelResultsSync::Apply(data, fbErrorSuccess, LevelResultsSync::Now()).empty());
    EXPECT_EQ(stored(0), "3:800");
}

TEST_F(LevelResultsSyncTest, RowsOutsideTheRangesAreDropped) {
    buSMyLevelsData data;
    data.levels = {{-2, 1, 10}, {1450, 1, 10}, {5, 4, 10}, {6, -1, 10}, {-1, 0, 3}, {1449, 3, 10}};
    LevelResultsSync::Apply(data, fbErrorSuccess, LevelResultsSync::Now());
    EXPECT_EQ(stored(-1), "0:3");
    EXPECT_EQ(stored(1449), "3:10");
    for (int index : {5, 6}) EXPECT_EQ(stored(index), "-1:-1") << index;
    EXPECT_EQ(users()->getLevelScore(1450), -1);
}

TEST_F(LevelResultsSyncTest, AFailedAnswerOrOneForAnotherUserChangesNothing) {
    buSMyLevelsData data;
    data.levels = {{0, 3, 900}};
    data.coins = 77;
    data.hasCoins = true;
    const int coins = Wallet::getInstance()->GetCoinsCount();
    const LevelResultsSync::SAsked asked = LevelResultsSync::Now();
    LevelResultsSync::Apply(data, fbErrorNotLoggedIn, asked);
    EXPECT_EQ(stored(0), "-1:-1");
    users()->setUser("2000");
    LevelResultsSync::Apply(data, fbErrorSuccess, asked);
    EXPECT_EQ(stored(0), "-1:-1");
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins);
}

// The server's balance replaces the confirmed coins only: coins found meanwhile (a coin level's 5)
// stay on top; a balance that changed while the answer was on its way, or a missing one, is kept.
TEST_F(LevelResultsSyncTest, CoinsAreNeitherLostNorDoubled) {
    Wallet* wallet = Wallet::getInstance();
    wallet->SetCoinsCount(40);
    struct Case {
        const char* name;
        bool hasCoins;
        int serverCoins;
        int foundMeanwhile;
        int boughtMeanwhile;  // the confirmed balance changed by this while waiting
        int total;
    };
    const Case cases[] = {
        {"server balance taken", true, 60, 0, 0, 60},
        {"found coins stay on top", true, 60, 5, 0, 65},
        {"balance changed meanwhile", true, 60, 0, -10, 30},
        {"no balance", false, 0, 0, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wallet->SetCoinsCount(40);
        users()->setIntegerForKey("offline_coins", 0);
        const LevelResultsSync::SAsked asked = LevelResultsSync::Now();
        if (c.foundMeanwhile) users()->setIntegerForKey("offline_coins", c.foundMeanwhile);
        if (c.boughtMeanwhile) wallet->SetCoinsCount(40 + c.boughtMeanwhile);
        buSMyLevelsData data;
        data.coins = c.serverCoins;
        data.hasCoins = c.hasCoins;
        LevelResultsSync::Apply(data, fbErrorSuccess, asked);
        EXPECT_EQ(wallet->GetCoinsCount(), c.total);
    }
}

}  // namespace
