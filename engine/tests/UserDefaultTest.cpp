/*
 * Drives the UserDefault singleton against a real SQLite file in a folder of its own, from plain
 * typed reads and writes up to damaged files and killed processes. The tests share one pattern:
 * close the instance with resetInstance, prepare or spoil the files, then let the next getInstance
 * open them and compare what it reads. The singleton and the files under the fixture's folder are
 * the state they work on, so the close has to come before a file is touched and before a fork.
 * Killed writers run in a forked child, and the parent opens the store only after waitpid has
 * collected that child.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "FreshStore.h"
#include "StoreTestFiles.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

using engine::UserDefault;
using engine::testing::captureLogs;
using engine::testing::damagePages;
using engine::testing::fileBytes;
using engine::testing::removeStoreFiles;
using engine::testing::runSql;

class UserDefaultTest : public ::testing::Test {
protected:
    // Asks for the instance at each call instead of keeping a pointer, so a test can go on calling
    // it after a reset. The first call after a reset is the one that opens the file.
    UserDefault* store() { return UserDefault::getInstance(); }
    // Closes (flushing) and reopens the store from its file.
    UserDefault* reopen() {
        // Values still waiting for a flush are written by this close, which several tests rely on
        // instead of calling flush.
        UserDefault::resetInstance();
        return UserDefault::getInstance();
    }
    std::string storePath() const { return fresh.path() + "/UserDefault.sqlite"; }

    // gtest builds a new fixture object for each test, so one test's store files are not found by
    // the next.
    engine::testing::FreshStore fresh;
};

TEST_F(UserDefaultTest, MissingKeysReadAsDefaults) {
    EXPECT_FALSE(store()->getBoolForKey("none"));
    EXPECT_TRUE(store()->getBoolForKey("none", true));
    EXPECT_EQ(store()->getIntegerForKey("none"), 0);
    EXPECT_EQ(store()->getIntegerForKey("none", -1), -1);
    EXPECT_EQ(store()->getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(store()->getDoubleForKey("none", 0.25), 0.25);
    EXPECT_EQ(store()->getStringForKey("none"), "");
    EXPECT_EQ(store()->getStringForKey("none", "fallback"), "fallback");
    // The reads above must not have created the key as a side effect.
    EXPECT_FALSE(store()->hasKey("none"));
}

TEST_F(UserDefaultTest, TypedValuesRoundTripThroughTheFile) {
    // NaN compares unequal even to itself, so it is checked with isnan below and not with
    // EXPECT_EQ.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    store()->setBoolForKey("isSound", true);
    store()->setBoolForKey("isMusic", false);
    store()->setIntegerForKey("min", INT_MIN);
    store()->setIntegerForKey("max", INT_MAX);
    store()->setFloatForKey("float", 0.1f);
    // The smallest positive float becomes 0 if it passes through any step that rounds or flushes
    // denormals.
    store()->setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
    store()->setDoubleForKey("double", 0.1);
    store()->setDoubleForKey("infinity", -std::numeric_limits<double>::infinity());
    store()->setDoubleForKey("nan", nan);
    store()->setStringForKey("text", "hello\nworld");
    store()->setStringForKey("empty", "");
    // Pass 0 reads the values as just set, pass 1 as loaded from the file by the reopen at the end
    // of pass 0.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
        EXPECT_TRUE(store()->getBoolForKey("isSound"));
        // The default is the opposite of the stored value, so a lost key cannot pass for a stored
        // false.
        EXPECT_FALSE(store()->getBoolForKey("isMusic", true));
        EXPECT_EQ(store()->getIntegerForKey("min"), INT_MIN);
        EXPECT_EQ(store()->getIntegerForKey("max"), INT_MAX);
        EXPECT_EQ(store()->getFloatForKey("float"), 0.1f);
        EXPECT_EQ(store()->getFloatForKey("tiny"), std::numeric_limits<float>::denorm_min());
        EXPECT_EQ(store()->getDoubleForKey("double"), 0.1);
        EXPECT_EQ(store()->getDoubleForKey("infinity"), -std::numeric_limits<double>::infinity());
        EXPECT_TRUE(std::isnan(store()->getDoubleForKey("nan")));
        EXPECT_EQ(store()->getStringForKey("text", "x"), "hello\nworld");
        // With "x" as default, an empty result proves that the empty string was stored and not
        // merely missing.
        EXPECT_EQ(store()->getStringForKey("empty", "x"), "");
        EXPECT_TRUE(store()->hasKey("empty"));
        reopen();
    }
}

TEST_F(UserDefaultTest, ValueOfAnotherTypeReadsAsDefault) {
    store()->setBoolForKey("b", true);
    store()->setIntegerForKey("i", 5);
    store()->setFloatForKey("f", 1.5f);
    store()->setDoubleForKey("d", 2.5);
    store()->setStringForKey("s", "x");
    const char* keys[] = {"b", "i", "f", "d", "s"};
    for (int pass = 0; pass < 2; ++pass) {
        // The key at index n was written with the n-th type, so just one of the five getters may
        // find it. For "i" (index 1) the integer getter gives 5, while the float, double and
        // string getters give their defaults 7, 7 and "7": no conversion takes place, not even
        // between float and double.
        for (int stored = 0; stored < 5; ++stored) {
            const char* key = keys[stored];
            SCOPED_TRACE(key);
            EXPECT_EQ(store()->getBoolForKey(key, false), stored == 0);
            EXPECT_EQ(store()->getIntegerForKey(key, 7), stored == 1 ? 5 : 7);
            EXPECT_EQ(store()->getFloatForKey(key, 7.f), stored == 2 ? 1.5f : 7.f);
            EXPECT_EQ(store()->getDoubleForKey(key, 7.0), stored == 3 ? 2.5 : 7.0);
            EXPECT_EQ(store()->getStringForKey(key, "7"), stored == 4 ? "x" : "7");
        }
        reopen();
    }
}

TEST_F(UserDefaultTest, WritingAnotherTypeReplacesTheValue) {
    store()->setStringForKey("a", "x");
    // The flush puts the string in the file first, so the integer has to replace a stored row and
    // not just a pending change.
    store()->flush();
    store()->setIntegerForKey("a", 3);
    EXPECT_EQ(store()->getStringForKey("a", "none"), "none");
    EXPECT_EQ(reopen()->getIntegerForKey("a"), 3);
    EXPECT_EQ(store()->getStringForKey("a", "none"), "none");
}

TEST_F(UserDefaultTest, OddKeysAndValuesAreStoredVerbatim) {
    // Each text serves both as a key and as a value: quotes, SQL, printf and bind-parameter marks,
    // trailing space, UTF-8, the empty string and one of 100000 characters.
    const std::vector<std::string> texts = {
        "it's",        "\"quoted\"", "'); DROP TABLE entries; --", "100%s%d%n", "with  spaces ",
        "ünïcødé 🎈", "",           "back\\slash",                 "?1 ?2 :name @x $y",
        std::string(100000, 'k'),
    };
    // Each key holds the next text in the list, and the last wraps round to the first. The empty
    // string is therefore the value of the UTF-8 key and itself the key of "back\\slash", and a
    // key mixed up with its value would show.
    for (size_t i = 0; i < texts.size(); ++i) store()->setStringForKey(texts[i].c_str(), texts[(i + 1) % texts.size()]);
    store()->flush();
    reopen();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store()->getStringForKey(texts[i].c_str(), "missing"), texts[(i + 1) % texts.size()]) << i;
    }
}

TEST_F(UserDefaultTest, ClosingFlushesAndDeletionsPersist) {
    store()->setIntegerForKey("kept", 1);
    store()->setIntegerForKey("gone", 2);
    store()->flush();
    // This deletion of a flushed key and the write after it are both still unflushed when reopen
    // closes the store.
    store()->deleteValueForKey("gone");
    store()->setIntegerForKey("unflushed", 3);
    EXPECT_FALSE(store()->hasKey("gone"));
    reopen();
    EXPECT_EQ(store()->getIntegerForKey("kept"), 1);
    EXPECT_FALSE(store()->hasKey("gone"));
    EXPECT_EQ(store()->getIntegerForKey("unflushed"), 3);
}

TEST_F(UserDefaultTest, CleanProcessExitFlushes) {
    // A SQLite connection must not be carried across a fork, so the parent closes its own first
    // and the child opens a new one.
    UserDefault::resetInstance();
    // The child inherits unwritten stdio buffers and std::exit would write them a second time;
    // emptying them before the fork prevents doubled test output.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault::getInstance()->setIntegerForKey("atExit", 5);
        // Runs exit handlers and static destructors, which is where the value has to reach the
        // file, as nothing here calls flush. It also keeps the child from returning into the test
        // runner.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(store()->getIntegerForKey("atExit"), 5);
}

TEST_F(UserDefaultTest, OpensInTheWritablePathCurrentAtFirstUse) {
    store()->setIntegerForKey("here", 1);
    engine::testing::TempDir other;
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_EQ(store()->getIntegerForKey("here"), 1);  // the open store stays where it is
    // Closing and reopening looks up the writable path again and so lands in the other folder,
    // where the key was never written.
    EXPECT_FALSE(reopen()->hasKey("here"));
    EXPECT_TRUE(std::ifstream(other.file("UserDefault.sqlite")).good());
}

TEST_F(UserDefaultTest, NullKeyIsACheckedNoOp) {
    const auto lines = captureLogs([&] {
        store()->setIntegerForKey(nullptr, 1);
        EXPECT_EQ(store()->getIntegerForKey(nullptr, 4), 4);
    });
    // One line for the refused write and one for the refused read, which still returns its
    // default.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(UserDefaultTest, FileThatCannotBeWrittenIsLeftUntouchedAndTheStoreLivesInMemory) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;
        bool readable;
    } cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
        // A write version above 2 in the header: SQLite reads the file but never writes it.
        {"read-only header",
         [](const std::string& p) {
             runSql(p, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                       "WITHOUT ROWID; INSERT INTO entries VALUES('k', 2, 5);");
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             // Byte 18 of a SQLite header is the write version and byte 19 the read version. Only
             // the first is changed, so the row with value 5 remains readable.
             file.seekp(18);
             file.put(3);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closed before its files are removed, so that no open connection writes to them while the
        // case is set up.
        UserDefault::resetInstance();
        removeStoreFiles(storePath());
        c.spoil(storePath());
        const std::string before = fileBytes(storePath());
        const auto lines = captureLogs([&] {
            // The readable file still supplies its value to the store in memory; the folder has
            // nothing to give, so the default 0 comes back.
            EXPECT_EQ(store()->getIntegerForKey("k"), c.readable ? 5 : 0);
            store()->setIntegerForKey("k", 9);
            store()->flush();
            // The new value survives the flush in memory even though it must not reach the file.
            EXPECT_EQ(store()->getIntegerForKey("k"), 9);
        });
        EXPECT_FALSE(store()->isPersistent());
        // A file that cannot be written is not treated as damaged: nothing is salvaged and no copy
        // is set aside.
        EXPECT_FALSE(store()->getSalvage());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().level, engine::LogLevel::Error);
        EXPECT_NE(lines.front().message.find("memory"), std::string::npos) << lines.front().message;
        UserDefault::resetInstance();
        // Compared after the close, so that a write made while closing would be noticed too.
        EXPECT_EQ(fileBytes(storePath()), before);  // not a byte changed, the WAL switch included
        EXPECT_FALSE(std::filesystem::exists(storePath() + ".damaged"));
    }
}

// Tables of another shape, made by other programs or older versions, are rebuilt: each key once, as
// text, with its newest value, and every later write and deletion persists.
TEST_F(UserDefaultTest, TableOfAnotherShapeIsRebuiltKeepingTheNewestValueOfEachKey) {
    // Each case holds the value 7 under the key a. With duplicates the row inserted last wins, 7
    // over 1, and X'61' is the single byte of the letter a stored as a blob, which SQLite does not
    // consider equal to the text.
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"another NOT NULL column",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, extra NOT NULL);"
         "INSERT INTO entries VALUES('a', 2, 7, 1);"},
        {"a view",
         "CREATE TABLE stored(key, type, value); INSERT INTO stored VALUES('a', 2, 7);"
         "CREATE VIEW entries AS SELECT key, type, value FROM stored;"},
        {"no primary key, duplicates",
         "CREATE TABLE entries(key TEXT, type INTEGER, value);"
         "INSERT INTO entries VALUES('a', 2, 1); INSERT INTO entries VALUES('a', 2, 7);"},
        {"a key stored as a blob",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO entries VALUES(X'61', 2, 7);"},
        {"a trigger",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO entries VALUES('a', 2, 7);"
         "CREATE TRIGGER no_more BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'read only'); END;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::resetInstance();
        removeStoreFiles(storePath());
        runSql(storePath(), c.sql);
        const auto lines = captureLogs([&] { EXPECT_EQ(store()->getIntegerForKey("a"), 7); });
        // Rebuilding a readable table is expected work, so it may log but not at error level.
        for (const auto& line : lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
        EXPECT_TRUE(store()->isPersistent());
        // The original tables would refuse this insert in several cases: the extra NOT NULL column
        // gets no value, the view takes no writes and the trigger aborts.
        store()->setIntegerForKey("b", 8);
        // If a duplicate or a blob key had been left behind, the value would reappear after the
        // reopen.
        store()->deleteValueForKey("a");
        store()->flush();
        reopen();
        EXPECT_FALSE(store()->hasKey("a"));
        EXPECT_EQ(store()->getIntegerForKey("b"), 8);
    }
}

TEST_F(UserDefaultTest, DamagedFileIsSalvagedIntoAFreshStoreAndKeptBesideIt) {
    // Some 600 values of just over 200 bytes fill about thirty pages of 4096 bytes, roughly twenty
    // to a page. Losing one page costs far less than the tenth that the first case allows.
    constexpr int kKeys = 600;
    // The lower bounds work out as 540, 480, 600, 300 and 0 values. The header case demands all
    // 600 because no row lies in the bytes it overwrites.
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;
        int atLeast;  // values that must come back
    } cases[] = {
        {"one damaged page", [](const std::string& p) { damagePages(p, {0.5}); }, kKeys * 9 / 10},
        {"three damaged pages", [](const std::string& p) { damagePages(p, {0.3, 0.5, 0.8}); }, kKeys * 8 / 10},
        {"random bytes in the header",
         [](const std::string& p) {
             std::string bytes = fileBytes(p);
             // A fixed seed gives the same damage on every run.
             std::mt19937 random(7);
             // The database header of SQLite is exactly the first 100 bytes; everything after it
             // stays intact.
             for (size_t i = 0; i < 100; ++i) bytes[i] = static_cast<char>(random());
             std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
         },
         kKeys},
        {"last pages cut off",
         [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 3 * 4096); },
         kKeys / 2},
        {"no database at all",
         [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(8192, 'x'); },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::resetInstance();
        removeStoreFiles(storePath());
        // A store deleted beside its copy comes back from it: each case starts from nothing.
        std::filesystem::remove(storePath() + ".backup");
        std::filesystem::remove(storePath() + ".damaged");
        for (int i = 0; i < kKeys; ++i) {
            // The value starts with the number of its key, so a value salvaged under the wrong key
            // is recognised.
            store()->setStringForKey(("key_" + std::to_string(i)).c_str(), std::to_string(i) + std::string(200, '.'));
        }
        UserDefault::resetInstance();  // a clean close leaves everything in the main file
        // Salvage alone, as for a store an older version left without a copy beside it.
        std::filesystem::remove(storePath() + ".backup");
        c.spoil(storePath());
        // Taken after the damage and before the store opens, as this is what the copy set aside
        // must match.
        const std::string damaged = fileBytes(storePath());

        const auto lines = captureLogs([&] { store(); });
        ASSERT_TRUE(store()->getSalvage());
        const UserDefault::Salvage salvage = *store()->getSalvage();
        EXPECT_EQ(salvage.damagedCopy, storePath() + ".damaged");
        EXPECT_EQ(fileBytes(salvage.damagedCopy), damaged);  // kept as it was found
        int found = 0;
        for (int i = 0; i < kKeys; ++i) {
            const std::string value = store()->getStringForKey(("key_" + std::to_string(i)).c_str(), "");
            // No stored value is empty, so an empty one means the key was lost. A loss is allowed
            // within the bound, but what does come back must be whole.
            if (value.empty()) continue;
            ++found;
            EXPECT_EQ(value, std::to_string(i) + std::string(200, '.'));
        }
        // The reported count has to agree with what can really be read, also when it is 0.
        EXPECT_EQ(static_cast<size_t>(found), salvage.salvagedValues);
        EXPECT_GE(found, c.atLeast);
        EXPECT_LE(found, kKeys);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().message.find(".damaged"), std::string::npos) << lines.back().message;

        // The fresh store goes on persisting, the salvaged values included.
        EXPECT_TRUE(store()->isPersistent());
        store()->setIntegerForKey("after", 1);
        reopen();
        // The reopened store is a sound one, so the salvage is reported only by the instance that
        // performed it.
        EXPECT_FALSE(store()->getSalvage());
        EXPECT_EQ(store()->getIntegerForKey("after"), 1);
        int kept = 0;
        for (int i = 0; i < kKeys; ++i) kept += store()->hasKey(("key_" + std::to_string(i)).c_str());
        // Exactly the salvaged keys are in the new file, neither fewer nor more.
        EXPECT_EQ(kept, found);
    }
}

// Round 0 leaves a file of 4096 times a, round 1 one of 4096 times b. Neither is a database, so
// each is set aside, and the second must take a new name because the first copy may be the only
// remains of a player's data.
TEST_F(UserDefaultTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
    for (int round = 0; round < 2; ++round) {
        UserDefault::resetInstance();
        removeStoreFiles(storePath());
        std::ofstream(storePath(), std::ios::binary) << std::string(4096, static_cast<char>('a' + round));
        ASSERT_TRUE(store()->getSalvage());
    }
    EXPECT_EQ(store()->getSalvage()->damagedCopy, storePath() + ".damaged-2");
    EXPECT_EQ(fileBytes(storePath() + ".damaged"), std::string(4096, 'a'));
    EXPECT_EQ(fileBytes(storePath() + ".damaged-2"), std::string(4096, 'b'));
}

// A secret moved out of the plain store must not stay readable in its file or its log, even when
// the process is killed right after the erasing flush (no clean close, no final checkpoint).
TEST_F(UserDefaultTest, ErasedValueIsGoneFromDiskWhenTheProcessIsKilledAfterTheFlush) {
    const std::string token = "EAAGm0PX4ZCpsBAKtoken" + std::string(120, 'Z') + "end";
    // The first round erases a token that was flushed but never closed over, the second one that a
    // clean close has moved into the main file. Erasing has to reach both places.
    for (const bool closedBeforeErasing : {false, true}) {
        SCOPED_TRACE(closedBeforeErasing ? "token in the main file" : "token in the log only");
        UserDefault::resetInstance();
        removeStoreFiles(storePath());
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefault* s = UserDefault::getInstance();
            s->setIntegerForKey("coins", 30);
            s->setStringForKey("last_token", token);
            s->flush();
            if (closedBeforeErasing) {
                UserDefault::resetInstance();
                s = UserDefault::getInstance();
            }
            s->deleteValueForKey("last_token");
            s->flush();
            // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up the
            // files.
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Searched before the parent opens the store, since opening and closing can move log
        // content and change the files. A prefix is enough, so a partly overwritten token is found
        // as well.
        EXPECT_FALSE(engine::testing::storeFilesContain(fresh.path(), token.substr(0, 24)));
        EXPECT_FALSE(store()->hasKey("last_token"));
        // The erasing must leave the neighbouring value alone.
        EXPECT_EQ(store()->getIntegerForKey("coins"), 30);
    }
}

// Each batch rewrites every key with its own number and writes the marker last.
constexpr int kBatchKeys = 1500;

// The number comes first so that atoi can read it back: batch 12 gives "12" followed by 600 dots.
// The padding makes a batch about 900 KB, which gives a kill time to land inside a flush.
std::string batchText(int batch) { return std::to_string(batch) + std::string(600, '.'); }

// Sets 3001 values and leaves the flush to the caller. As they belong to one commit, a reader that
// finds marker n must find n in every other key too.
void writeBatch(UserDefault* store, int batch) {
    for (int i = 0; i < kBatchKeys; ++i) {
        const std::string key = "key_" + std::to_string(i);
        store->setIntegerForKey(key.c_str(), batch);
        store->setStringForKey(("text_" + std::to_string(i)).c_str(), batchText(batch));
    }
    store->setIntegerForKey("batch", batch);
}

// Where the child dies: this long after its n-th flush past commit A began. The delays spread the
// kill over a whole batch cycle, so some land while the change set is built and some while the
// log is written and synced. With the copy kept first, the child waits after commit A until the
// copy of it is beside the store, so that the kill finds a copy one generation or more behind.
struct KillPoint {
    // Counts flushes after commit A, so the n-th one writes batch n + 1.
    int flushesStarted;
    int delayMicros;
    bool copyKeptFirst = false;
};
// gtest finds this by its name and argument type and uses it to describe the parameter in its
// output.
void PrintTo(const KillPoint& p, std::ostream* out) {
    *out << p.delayMicros << " us after flush " << p.flushesStarted << " began"
         << (p.copyKeptFirst ? ", commit A's copy kept" : "");
}

class UserDefaultCrashTest : public UserDefaultTest, public ::testing::WithParamInterface<KillPoint> {
protected:
    // A child writes batch after batch, each flushed, and is killed at the kill point.
    void killDuringFlushes() {
        UserDefault::resetInstance();  // no connection may cross the fork
        // The child sends one byte through this pipe as each flush begins, and the parent counts
        // them to time the kill.
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            UserDefault* s = UserDefault::getInstance();
            writeBatch(s, 1);
            s->flush();  // commit A
            if (GetParam().copyKeptFirst) s->settle();
            // The bound only stops a child that nobody kills; the parent is expected to strike
            // long before.
            for (int batch = 2; batch < 10000; ++batch) {
                writeBatch(s, batch);
                // Sent when the batch is built and its flush is about to start. The n-th byte
                // therefore proves that batches 1 to n are committed: at the second byte, batch 3
                // is starting and batch 2 is done. _exit skips the exit handlers, so a child that
                // gives up flushes nothing more.
                if (write(channel[1], "f", 1) != 1) _exit(2);
                s->flush();
            }
            _exit(3);  // never reached while the parent works
        }
        // With the parent's write end closed, a child that dies early makes read return 0 and the
        // assertion below fails instead of waiting forever.
        close(channel[1]);
        char byte = 0;
        for (int seen = 0; seen < GetParam().flushesStarted; ++seen) ASSERT_EQ(read(channel[0], &byte, 1), 1);
        usleep(static_cast<useconds_t>(GetParam().delayMicros));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(channel[0]);
        // Fails when the child ended by itself with status 2 or 3, as then no flush was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status));
        if (GetParam().copyKeptFirst) {
            ASSERT_TRUE(std::filesystem::exists(storePath() + ".backup"));
        }
    }
};

TEST_P(UserDefaultCrashTest, KillDuringFlushKeepsALastCompleteCommit) {
    killDuringFlushes();

    std::vector<engine::LogLine> lines = captureLogs([&] { store(); });
    // A log left behind by a killed process is a normal state to open from, not an error.
    for (const auto& line : lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    const int marker = store()->getIntegerForKey("batch");
    // Each batch's flush returned before the child told of the next one: none of those is lost, nor
    // traded for the older copy beside the store.
    EXPECT_GE(marker, GetParam().flushesStarted);
    EXPECT_FALSE(store()->getSalvage());
    int inconsistent = 0;
    for (int i = 0; i < kBatchKeys; ++i) {
        // The default -1 never equals the marker, so a missing key counts as inconsistent just
        // like one from another batch.
        if (store()->getIntegerForKey(("key_" + std::to_string(i)).c_str(), -1) != marker) ++inconsistent;
        if (store()->getStringForKey(("text_" + std::to_string(i)).c_str()) != batchText(marker)) ++inconsistent;
    }
    // The marker may be higher than the flushes counted, but all values have to belong to its
    // batch, or part of a commit was applied.
    EXPECT_EQ(inconsistent, 0) << "marker " << marker;
}

// Random bytes after the kill as well, in the file or the log that holds most of the last commits:
// the copy beside it and what they still hold bring back every key, each with a value a complete
// commit wrote.
TEST_P(UserDefaultCrashTest, KillDuringFlushThenDamageBringsBackEveryKeyFromCommits) {
    killDuringFlushes();
    const std::string log = storePath() + "-wal";
    // The larger of the two files is taken to hold most of the data, so the damage goes where it
    // can do the most harm. Without a log it goes to the main file.
    const bool inTheLog =
        std::filesystem::exists(log) && std::filesystem::file_size(log) > std::filesystem::file_size(storePath());
    // Killed before the writer made the first copy, the damaged file is all there is.
    const bool copied = std::filesystem::exists(storePath() + ".backup");
    damagePages(inTheLog ? log : storePath(), {0.5});

    captureLogs([&] { store(); });
    int missing = 0;
    int uncommitted = 0;
    for (int i = 0; i < kBatchKeys; ++i) {
        // Batches count from 1, so -1 can only be the default of a missing key, and 0 or anything
        // below -1 was never written.
        const int batch = store()->getIntegerForKey(("key_" + std::to_string(i)).c_str(), -1);
        if (batch == -1) ++missing;
        if (batch == 0 || batch < -1) ++uncommitted;
        const std::string text = store()->getStringForKey(("text_" + std::to_string(i)).c_str(), "");
        if (text.empty()) ++missing;
        const int textBatch = std::atoi(text.c_str());
        // A text must be exactly what its own leading number produces. Unlike in the test above,
        // keys may come from different batches here, as the copy and the damaged files can hold
        // different generations.
        if (!text.empty() && (textBatch < 1 || text != batchText(textBatch))) ++uncommitted;
    }
    EXPECT_EQ(uncommitted, 0);
    // Without a copy some keys may be gone for good; only the rule that no uncommitted value
    // appears holds then.
    if (!copied) return;
    EXPECT_EQ(missing, 0);
    EXPECT_GE(store()->getIntegerForKey("batch"), 1);
}

// The points without a kept copy step the delay through a batch in 3 ms strides, and the others
// repeat some of those moments with the copy in place.
INSTANTIATE_TEST_SUITE_P(KillPoints, UserDefaultCrashTest,
                         ::testing::Values(KillPoint{1, 0}, KillPoint{2, 0}, KillPoint{2, 3000},
                                           KillPoint{2, 6000}, KillPoint{2, 9000}, KillPoint{2, 12000},
                                           KillPoint{2, 15000}, KillPoint{2, 18000}, KillPoint{1, 0, true},
                                           KillPoint{1, 6000, true}, KillPoint{2, 0, true},
                                           KillPoint{2, 9000, true}, KillPoint{3, 15000, true}),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             // gtest wants unique names made of letters, digits and underscores,
                             // such as after2flushesPlus3000us. Without the CopyKept ending, the
                             // points {2, 0} and {2, 0, true} would share a name.
                             return "after" + std::to_string(info.param.flushesStarted) + "flushesPlus" +
                                    std::to_string(info.param.delayMicros) + "us" +
                                    (info.param.copyKeptFirst ? "CopyKept" : "");
                         });

}  // namespace
