/*
 * Tests values kept per user in one shared store: how a key is built from user id, reset count and
 * name, what a first login copies from the anonymous player, and what is on disk after a restart.
 * Most tests write through one view and read through the other, the per-user one or the plain
 * store, so that the exact key is checked as well as the value. The singleton remembers its
 * current user, so it is reset whenever a test needs to begin with none.
 */
#include "app/FBUserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FreshStore.h"
#include "TempDir.h"
#include "app/StoreRestart.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

engine::UserDefault* raw() { return engine::UserDefault::getInstance(); }
FBUserDefault* users() { return FBUserDefault::getInstance(); }

// Reads the store under the exact key, past any user prefix; -1 means that nothing is stored
// there.
int rawInt(const std::string& key) { return raw()->getIntegerForKey(key.c_str(), -1); }

// The prefix brings its own underscore: "42_", "stars" and 4 give "42_stars_level_4", and an empty
// prefix gives the anonymous player's key.
std::string levelKey(const std::string& prefix, const char* kind, int index) {
    return prefix + kind + "_level_" + std::to_string(index);
}

// Members are built before SetUp and destroyed after TearDown, so the singleton is reset both
// times with the fresh store in place.
class FBUserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { FBUserDefault::resetInstance(); }
    void TearDown() override { FBUserDefault::resetInstance(); }

    engine::testing::TempDir afterRestart;  // outlives the store that ends up opened in it
    engine::testing::FreshStore store;
};

// Ids go into the key unchanged, apostrophes, format directives and emoji included. An empty id
// adds no underscore either, so the anonymous player uses the bare names.
TEST_F(FBUserDefaultTest, KeyIsTheIdAnUnderscoreAndTheName) {
    const struct {
        const char* id;
        const char* name;
        const char* key;
    } cases[] = {
        {"", "coins", "coins"},
        {"42", "coins", "42_coins"},
        {"42", "last_level_found_coins", "42_last_level_found_coins"},
        {"O'Brien", "coins", "O'Brien_coins"},
        {"%s%n", "achieve_sended", "%s%n_achieve_sended"},
        {"Zoë 😀", "coins", "Zoë 😀_coins"},
    };
    for (const auto& c : cases) {
        users()->setUser(c.id);
        EXPECT_EQ(users()->getUserKey(c.name), c.key);
        users()->setIntegerForKey(c.name, 7);
        users()->setBoolForKey("did_watch", true);
        EXPECT_EQ(rawInt(c.key), 7) << c.key;
        EXPECT_EQ(users()->getIntegerForKey(c.name, -1), 7);
        EXPECT_TRUE(raw()->getBoolForKey(users()->getUserKey("did_watch").c_str(), false));
        EXPECT_TRUE(users()->getBoolForKey("did_watch", false));
    }
    // A null id counts as the anonymous player, like an empty one.
    users()->setUser(nullptr);
    EXPECT_EQ(users()->getUserKey("coins"), "coins");
}

// A reset count above 0 puts "r", the count and an underscore between the user's prefix and the
// name: user 42 at count 2 has "42_r2_stars_level_4". At count 0 nothing is added.
TEST_F(FBUserDefaultTest, LevelResultKeysFollowTheResetCount) {
    enum Kind { Stars, Score, Tutorial };
    const struct {
        const char* id;
        int resetCount;
        Kind kind;
        int index;
        const char* key;
    } cases[] = {
        {"", 0, Stars, 4, "stars_level_4"},
        {"", 2, Stars, 4, "r2_stars_level_4"},
        {"42", 0, Stars, 4, "42_stars_level_4"},
        {"42", 2, Stars, 4, "42_r2_stars_level_4"},
        {"", 0, Score, -1, "score_level_-1"},
        {"42", 3, Score, -1, "42_r3_score_level_-1"},
        {"", 0, Tutorial, 4, "tutorial_4_done"},
        {"42", 2, Tutorial, 4, "42_r2_tutorial_4_done"},
    };
    for (const auto& c : cases) {
        users()->setUser(c.id);
        // The count is itself a value of the current user, so it has to be set after setUser.
        users()->setIntegerForKey("resetData", c.resetCount);
        switch (c.kind) {
            case Stars:
                // Reading -1 before the write shows that no earlier case's value leaks into this
                // key.
                EXPECT_EQ(users()->getLevelStars(c.index), -1) << c.key;
                users()->setLevelStars(c.index, 3);
                EXPECT_EQ(users()->getLevelStars(c.index), 3);
                break;
            case Score:
                EXPECT_EQ(users()->getLevelScore(c.index), -1) << c.key;
                users()->setLevelScore(c.index, 3);
                EXPECT_EQ(users()->getLevelScore(c.index), 3);
                break;
            case Tutorial:
                EXPECT_FALSE(users()->getTutorialDone(c.index)) << c.key;
                // The stored value is the number 3, not a flag; the getter reports it as done.
                users()->setTutorialDone(c.index, 3);
                EXPECT_TRUE(users()->getTutorialDone(c.index));
                break;
        }
        EXPECT_EQ(rawInt(c.key), 3) << c.key;
    }
}

// Raising the count deletes nothing: the getters move on to "r1_" keys, which are still empty, and
// the old results stay under theirs.
TEST_F(FBUserDefaultTest, RaisedResetCountStartsAFreshSetAndKeepsTheOld) {
    users()->setLevelStars(4, 3);
    users()->setLevelScore(4, 900);
    users()->setIntegerForKey("resetData", 1);
    EXPECT_EQ(users()->getLevelStars(4), -1);
    EXPECT_EQ(users()->getLevelScore(4), -1);
    EXPECT_EQ(rawInt("stars_level_4"), 3);
    EXPECT_EQ(rawInt("score_level_4"), 900);
}

// One level's stored result. At index -1 the score holds the last opened world and there are no
// stars.
struct Result {
    int index;
    int stars;
    int score;
};

// In the first case level 0 is new to the user and is carried. Level 1 stays the user's, as 800 is
// below 2000; level 2 is replaced, as 1500 beats 1000, and its stars come along. Level 3 has no
// anonymous result, so copying stops and level 4 is not carried, despite its 9999.
TEST_F(FBUserDefaultTest, FirstLoginCarriesAnonymousResultsThatBeatTheUsersOwn) {
    const struct {
        const char* label;
        const char* previousUser;
        std::vector<Result> anonymous;  // -1 stars: never written
        std::vector<Result> own;
        std::vector<Result> expected;  // indices -1 to 4; any other reads -1
        bool ticketsCarried;
    } cases[] = {
        {"carries up to the first gap where the score beats", "",
         {{-1, -1, 2}, {0, 3, 5000}, {1, 1, 800}, {2, 2, 1500}, {4, 3, 9999}},
         {{1, 3, 2000}, {2, 1, 1000}},
         {{-1, -1, 2}, {0, 3, 5000}, {1, 3, 2000}, {2, 2, 1500}},
         true},
        {"an equal score stays the user's", "", {{-1, -1, 1}, {0, 2, 500}}, {{0, 3, 500}},
         {{-1, -1, 1}, {0, 3, 500}}, true},
        {"nothing without the last opened world", "", {{0, 3, 5000}, {1, 2, 700}}, {}, {}, false},
        {"switching users carries nothing", "7", {{-1, -1, 2}, {0, 3, 5000}}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets its own empty store, and the singleton forgets the user of the case
        // before; otherwise the next login would count as a switch.
        engine::testing::FreshStore caseStore;
        FBUserDefault::resetInstance();
        for (const Result& r : c.anonymous) {
            if (r.stars != -1) raw()->setIntegerForKey(levelKey("", "stars", r.index).c_str(), r.stars);
            raw()->setIntegerForKey(levelKey("", "score", r.index).c_str(), r.score);
        }
        for (const Result& r : c.own) {
            raw()->setIntegerForKey(levelKey("42_", "stars", r.index).c_str(), r.stars);
            raw()->setIntegerForKey(levelKey("42_", "score", r.index).c_str(), r.score);
        }
        // Worlds 1 and 6 are carried on a first login while world 7 is not. World 2 has no tickets
        // stored and must stay absent, not become 0.
        raw()->setIntegerForKey("world_1_tickets", 2);
        raw()->setIntegerForKey("world_6_tickets", 1);
        raw()->setIntegerForKey("world_7_tickets", 5);

        // Logging in as another user first turns the login of 42 into a switch, which must carry
        // nothing.
        if (*c.previousUser) users()->setUser(c.previousUser);
        users()->setUser("42");

        for (int index = -1; index <= 4; ++index) {
            // Any index not named in the expected list must be absent from the user's keys.
            Result want{index, -1, -1};
            for (const Result& r : c.expected) {
                if (r.index == index) want = r;
            }
            EXPECT_EQ(rawInt(levelKey("42_", "stars", index)), want.stars) << "index " << index;
            EXPECT_EQ(rawInt(levelKey("42_", "score", index)), want.score) << "index " << index;
        }
        EXPECT_EQ(rawInt("42_world_1_tickets"), c.ticketsCarried ? 2 : -1);
        EXPECT_EQ(rawInt("42_world_6_tickets"), c.ticketsCarried ? 1 : -1);
        EXPECT_EQ(rawInt("42_world_2_tickets"), -1);
        EXPECT_EQ(rawInt("42_world_7_tickets"), -1);
    }
}

// The user's own coins win whenever they are stored, even 0, which is not the same as none.
// Otherwise a first login copies the anonymous coins, and 30 is given when there are none or when
// the login is a switch.
TEST_F(FBUserDefaultTest, UserWithoutCoinsGetsTheAnonymousOnesOnFirstLoginElseThirty) {
    const struct {
        const char* label;
        int anonymousCoins;    // -1: none stored
        const char* previous;  // null: no user set before
        const char* id;
        int ownCoins;  // -1: none stored
        int expected;
    } cases[] = {
        {"first login takes the anonymous coins", 55, nullptr, "42", -1, 55},
        {"a user with coins keeps them", 55, nullptr, "42", 12, 12},
        {"a user with no coins left keeps none", 55, nullptr, "42", 0, 0},
        {"first login without anonymous coins", -1, nullptr, "42", -1, 30},
        {"switching users", 55, "7", "42", -1, 30},
        {"the anonymous player", -1, nullptr, "", -1, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::testing::FreshStore caseStore;
        FBUserDefault::resetInstance();
        // The anonymous player's coins lie under the bare name, so for an empty id this is the
        // same key as the anonymous coins.
        const std::string key = *c.id ? std::string(c.id) + "_coins" : "coins";
        if (c.anonymousCoins != -1) raw()->setIntegerForKey("coins", c.anonymousCoins);
        if (c.ownCoins != -1) raw()->setIntegerForKey(key.c_str(), c.ownCoins);
        if (c.previous) users()->setUser(c.previous);
        users()->setUser(c.id);
        EXPECT_EQ(rawInt(key), c.expected);
        // The coins are copied, not moved, so the anonymous amount must be unchanged. For the
        // empty id that key now holds the 30 just given, so the check doesn't apply.
        if (*c.id) {
            EXPECT_EQ(rawInt("coins"), c.anonymousCoins);
        }
    }
}

// Nothing is flushed between the login and the restart, so setUser itself must have put the coins
// and the carried world on disk.
TEST_F(FBUserDefaultTest, LoginSurvivesAProcessThatEndsRightAfterIt) {
    users()->setLevelScore(-1, 2);
    users()->setUser("42");

    restartStoreFromDisk(store.path(), afterRestart);
    EXPECT_EQ(rawInt("42_coins"), 30);
    EXPECT_EQ(rawInt("42_score_level_-1"), 2);
}

// The score written before the flush is on disk after the restart; the one written after it is
// lost and reads -1.
TEST_F(FBUserDefaultTest, ResultWritesWaitForFlushUserDefaults) {
    users()->setLevelScore(0, 1200);
    FlushUserDefaults();
    users()->setLevelScore(1, 99);

    restartStoreFromDisk(store.path(), afterRestart);
    EXPECT_EQ(rawInt("score_level_0"), 1200);
    EXPECT_EQ(rawInt("score_level_1"), -1);
}

// Ids come from the game server's reply: quotes, format directives and any script must neither
// break the store nor mix one user's values with another's.
TEST_F(FBUserDefaultTest, IdsWithQuotesPercentAndUnicodeKeepTheirOwnValues) {
    const std::vector<std::string> ids = {
        "O'Brien", "\"quoted\"", "50%", "%s%n%x", "'); DROP TABLE data; --", "Zoë 😀 日本", "a b\\c",
    };
    std::vector<std::string> logged;
    // The sink writes to a local vector, so the previous sink must be put back before the test
    // returns.
    const engine::LogSink previousSink =
        engine::setLogSink([&](const engine::LogLine& line) { logged.push_back(line.message); });
    // Each id gets its own amounts, 100 and 1000 plus its position, so a value under the wrong
    // user shows as a wrong number.
    for (size_t i = 0; i < ids.size(); ++i) {
        users()->setUser(ids[i].c_str());
        users()->setIntegerForKey("coins", 100 + static_cast<int>(i));
        users()->setLevelScore(0, 1000 + static_cast<int>(i));
    }
    engine::setLogSink(previousSink);
    FlushUserDefaults();
    // The id must appear in the log as written, which shows that it was not taken as a format
    // string.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "current logged user: %s%n%x"), logged.end());

    restartStoreFromDisk(store.path(), afterRestart);
    FBUserDefault::resetInstance();
    // None of the writes may have ended under the anonymous player's key.
    EXPECT_FALSE(raw()->hasKey("coins"));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(rawInt(ids[i] + "_coins"), 100 + static_cast<int>(i));
        // Logging in again must find the user's values as they were, with no starting coins put
        // over them.
        users()->setUser(ids[i].c_str());
        EXPECT_EQ(users()->getIntegerForKey("coins", -1), 100 + static_cast<int>(i));
        EXPECT_EQ(users()->getLevelScore(0), 1000 + static_cast<int>(i));
    }
}

}  // namespace
