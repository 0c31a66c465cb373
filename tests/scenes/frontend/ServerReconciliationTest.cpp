/*
 * Runs a table of merges between the progress kept on a device and the rows a game server sends,
 * calling ServerReconciliation::Apply once per case. Each case first seeds FBUserDefault, then
 * compares the returned outcome, the store as read back, and the list of results to send up. The
 * generation counter is a further witness, since it has to move exactly when the merge is expected
 * to change something.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "app/FBUserDefault.h"
#include "scenes/frontend/ServerReconciliation.h"

namespace {

struct Stored {
    int index;
    int stars;
    int score;
};

bool operator==(const buSLevelData& a, const buSLevelData& b) {
    return a.level == b.level && a.stars == b.stars && a.score == b.score;
}

// One merge: what the device holds, what the server sends, what is stored and sent afterwards.
struct MergeCase {
    const char* name;
    int deviceReset;
    std::vector<Stored> device;
    // Bounds what is offered to a server that sent no rows: with 5, device indexes 0 to 4 are
    // uploaded and index 7 is not.
    int greatestLevel;
    int serverReset;
    std::vector<buSLevelData> serverRows;
    // Expected.
    bool applied;
    // A merge can be applied and still change nothing, as when both sides hold the same results.
    bool changed;
    int resetAfter;
    std::vector<Stored> storedAfter;  // read under the reset count after the merge
    std::vector<buSLevelData> uploads;
};

// Lets gtest show the case's name where it would otherwise print the struct's raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class ServerReconciliationTest : public GameTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(ServerReconciliationTest, StoresTheWinnersAndListsTheDevicesBetterResults) {
    const MergeCase& c = GetParam();
    FBUserDefault* store = FBUserDefault::getInstance();
    store->setUser("1001");
    // Set before the levels, because results belong to the reset count in force when they are
    // written.
    store->setIntegerForKey("resetData", c.deviceReset);
    for (const Stored& s : c.device) {
        store->setLevelStars(s.index, s.stars);
        store->setLevelScore(s.index, s.score);
    }
    buSMyLevelsData server;
    server.resetCount = c.serverReset;
    server.levels = c.serverRows;
    const unsigned generation = ServerReconciliation::Generation();

    const ServerReconciliation::Outcome outcome = ServerReconciliation::Apply(server, c.greatestLevel);

    EXPECT_EQ(outcome.applied, c.applied);
    EXPECT_EQ(outcome.changed, c.changed);
    EXPECT_EQ(ServerReconciliation::Generation() != generation, c.changed);
    EXPECT_EQ(store->getIntegerForKey("resetData", 0), c.resetAfter);
    for (const Stored& s : c.storedAfter) {
        EXPECT_EQ(store->getLevelStars(s.index), s.stars) << "index " << s.index;
        EXPECT_EQ(store->getLevelScore(s.index), s.score) << "index " << s.index;
    }
    // An ignored reply leaves outcome.resetCount open, so only applied merges are held to it.
    if (c.applied) {
        EXPECT_EQ(outcome.resetCount, c.resetAfter);
    }
    EXPECT_EQ(outcome.uploads.size(), c.uploads.size());
    // The size check above does not end the test, so the loop has to stay within the shorter list.
    for (size_t i = 0; i < std::min(outcome.uploads.size(), c.uploads.size()); ++i) {
        EXPECT_TRUE(outcome.uploads[i] == c.uploads[i])
            << "upload " << i << ": " << outcome.uploads[i].level << "/" << outcome.uploads[i].stars << "/"
            << outcome.uploads[i].score;
    }
}

// The score picks the winner: 700 with 1 star beats 500 with 3, and 500 against 500 leaves the
// device's stars alone. Index -1 takes the larger score as well, 3 over 1. The limits are tried at
// their edges: index 1449 is stored while 1450 and -2 are dropped, and so are levels with 4 or -1
// stars or a score of -7.
const MergeCase kMerges[] = {
    {"Equal", 0, {{0, 3, 500}, {1, 2, 400}}, 2, 0, {{0, 3, 500}, {1, 2, 400}},
     true, false, 0, {{0, 3, 500}, {1, 2, 400}}, {}},
    {"DeviceHasALevelTheServerLacks", 0, {{-1, -1, 0}, {0, 3, 500}, {1, 2, 400}}, 2, 0, {{-1, -1, 0}, {0, 3, 500}},
     true, false, 0, {{1, 2, 400}}, {{1, 2, 400}}},
    {"OnlyLeadingLevelsAreOfferedUnasked", 0, {{0, 1, 10}, {1, 1, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10}, {7, 3, 99}},
     5, 0, {}, true, false, 0, {{7, 3, 99}}, {{0, 1, 10}, {1, 1, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10}}},
    {"ServerHigherScoreFewerStarsWins", 0, {{0, 3, 500}}, 1, 0, {{0, 1, 700}},
     true, true, 0, {{0, 1, 700}}, {}},
    {"DeviceHigherScoreIsUploaded", 0, {{0, 3, 900}}, 1, 0, {{0, 1, 700}},
     true, false, 0, {{0, 3, 900}}, {{0, 3, 900}}},
    {"EqualScoresDifferentStarsChangeNothing", 0, {{0, 1, 500}}, 1, 0, {{0, 3, 500}},
     true, false, 0, {{0, 1, 500}}, {}},
    {"ServerResetAheadIsAdoptedAndItsRowsWrittenUnderIt", 1, {{0, 3, 500}}, 1, 2, {{0, 2, 300}},
     true, true, 2, {{0, 2, 300}}, {}},
    {"DeviceResetAheadSendsItsLeadingResultsAndIgnoresTheRows", 3, {{-1, -1, 1}, {0, 3, 500}, {1, 2, 400}}, 2, 2,
     {{0, 3, 9000}}, true, false, 3, {{0, 3, 500}}, {{-1, -1, 1}, {0, 3, 500}, {1, 2, 400}}},
    {"ServerLastWorldLargerIsTakenOver", 0, {{-1, -1, 1}}, 0, 0, {{-1, -1, 3}},
     true, true, 0, {{-1, -1, 3}}, {}},
    // Rows no real server sends: written nowhere, and they do not hide the device's results.
    {"RowsOutOfRangeAreDropped", 0, {{0, 2, 100}}, 1, 0,
     {{-2, 0, 50}, {1450, 3, 50}, {5000, 3, 50}, {1, 4, 50}, {2, -1, 50}, {3, 2, -7}, {1449, 3, 80}},
     true, true, 0, {{-2, -1, -1}, {1, -1, -1}, {2, -1, -1}, {3, -1, -1}, {1449, 3, 80}}, {{0, 2, 100}}},
    {"ABogusHighResetCountIsIgnored", 1, {{0, 3, 500}}, 1, 1000000, {{0, 1, 9}},
     false, false, 1, {{0, 3, 500}}, {}},
    {"ANegativeResetCountIsIgnored", 0, {{0, 3, 500}}, 1, -1, {}, false, false, 0, {{0, 3, 500}}, {}},
};

// Case names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Merges, ServerReconciliationTest, ::testing::ValuesIn(kMerges),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

}  // namespace
