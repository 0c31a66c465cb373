// A damaged store falls back to the copy of its last good generation, kept beside it at each clean
// flush, and each value's checksum finds damage that SQLite would read without complaint.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "FreshStore.h"
#include "StoreTestFiles.h"
#include "engine/UserDefault.h"

namespace {

using engine::UserDefault;
using engine::testing::captureLogs;
using engine::testing::damagePages;
using engine::testing::fileBytes;
using engine::testing::runSql;
using engine::testing::scoreKey;
using engine::testing::scoreText;
using engine::testing::writeBytes;

constexpr int kScores = 500;
constexpr int kValues = kScores + 4;


// A player three levels in, with a few hundred results beside.
void writeProgress(UserDefault* store) {
    store->setIntegerForKey("level_reached", 3);
    store->setIntegerForKey("coins", 250);
    store->setDoubleForKey("play_time", 1234.5);
    store->setBoolForKey("isSound", false);
    for (int i = 0; i < kScores; ++i) store->setStringForKey(scoreKey(i).c_str(), scoreText(i));
}

struct Readback {
    int exact = 0;
    int missing = 0;
    int wrong = 0;  // present, but not what was written
};

Readback readProgress(UserDefault* store) {
    Readback result;
    const auto count = [&](const char* key, bool same) {
        if (!store->hasKey(key)) {
            ++result.missing;
        } else {
            ++(same ? result.exact : result.wrong);
        }
    };
    count("level_reached", store->getIntegerForKey("level_reached", -1) == 3);
    count("coins", store->getIntegerForKey("coins", -1) == 250);
    count("play_time", store->getDoubleForKey("play_time", -1) == 1234.5);
    count("isSound", !store->getBoolForKey("isSound", true));
    for (int i = 0; i < kScores; ++i) {
        const std::string key = scoreKey(i);
        count(key.c_str(), store->getStringForKey(key.c_str(), "") == scoreText(i));
    }
    return result;
}

class UserDefaultRestoreTest : public ::testing::Test {
protected:
    std::string storePath() const { return fresh.path() + "/UserDefault.sqlite"; }
    std::string copyPath() const { return storePath() + ".backup"; }

    // Every file of the store gone, then the good file (and its copy) put back.
    void putBack(const std::string& main, const std::string& copy) {
        UserDefault::resetInstance();
        for (const auto& entry : std::filesystem::directory_iterator(fresh.path())) {
            if (entry.path().filename().string().rfind("UserDefault.sqlite", 0) == 0) {
                std::filesystem::remove_all(entry.path());
            }
        }
        writeBytes(storePath(), main);
        if (!copy.empty()) writeBytes(copyPath(), copy);
    }

    engine::testing::FreshStore fresh;
};

// The last commits live in the log only: the process is killed after its flushes, with the copy kept.
void killedAfterFlushing() {
    UserDefault::resetInstance();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Two commits of it, one after the other in the log.
        writeProgress(UserDefault::getInstance());
        UserDefault::getInstance()->flush();
        writeProgress(UserDefault::getInstance());
        UserDefault::getInstance()->settle();
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

void flipBit(const std::string& path, size_t at, int bit) {
    std::string bytes = fileBytes(path);
    bytes[at % bytes.size()] = static_cast<char>(bytes[at % bytes.size()] ^ (1 << bit));
    writeBytes(path, bytes);
}

// One kind of damage done to a file whose copy beside it holds the same generation.
struct Damage {
    const char* name;  // of the test
    const char* what;
    int firstVariant;
    int variants;
    std::function<void(const std::string& path, int variant)> spoil;
    bool losesValues;  // the file alone gives back less than was written
};

// A few in the header, the rest anywhere.
void flipOneBit(const std::string& path, int variant) {
    std::mt19937 random(static_cast<unsigned>(variant));
    const size_t size = std::filesystem::file_size(path);
    flipBit(path, variant < 16 ? random() % 100 : random() % size, static_cast<int>(random() % 8));
}

constexpr int kFlipsPerTest = 40;

const Damage kDamages[] = {
    {"CutToHalf", "cut to half", 0, 1,
     [](const std::string& p, int) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }, true},
    {"LastPageCut", "last page cut", 0, 1,
     [](const std::string& p, int) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 4096); }, true},
    {"RandomBytesInOnePage", "random bytes in one page", 0, 1, [](const std::string& p, int) { damagePages(p, {0.5}); },
     true},
    {"ValueChangedBehindItsChecksum", "a value changed behind its checksum", 0, 1,
     [](const std::string& p, int) { runSql(p, "UPDATE entries SET value = 1 WHERE key = 'level_reached'"); }, true},
    {"BitFlipsA", "a single bit flipped", 0, kFlipsPerTest, flipOneBit, false},
    {"BitFlipsB", "a single bit flipped", kFlipsPerTest, kFlipsPerTest, flipOneBit, false},
    {"BitFlipsC", "a single bit flipped", 2 * kFlipsPerTest, kFlipsPerTest, flipOneBit, false},
    {"BitFlipsD", "a single bit flipped", 3 * kFlipsPerTest, kFlipsPerTest, flipOneBit, false},
    {"GarbageLogAfterACleanClose", "a garbage log beside a cleanly closed file", 0, 1,
     [](const std::string& p, int) { writeBytes(p + "-wal", std::string(8192, '\x5a')); }, false},
    {"GarbageLogHoldingTheLastCommits", "a garbage log holding the last commits", 0, 1,
     [](const std::string& p, int) {
         // A store made afresh by a process killed after its flush: the file itself holds no value yet.
         std::filesystem::remove(p);
         std::filesystem::remove(p + ".backup");
         killedAfterFlushing();
         const size_t size = std::filesystem::file_size(p + "-wal");
         std::mt19937 random(3);
         std::string garbage(size, '\0');
         for (char& byte : garbage) byte = static_cast<char>(random());
         writeBytes(p + "-wal", garbage);
     },
     true},
    {"RandomBytesInTheMiddleOfTheLog", "random bytes in the log, before its last commit", 0, 1,
     [](const std::string& p, int) {
         std::filesystem::remove(p);
         std::filesystem::remove(p + ".backup");
         killedAfterFlushing();
         damagePages(p + "-wal", {0.25});
     },
     true},
    {"FolderInPlaceOfTheFile", "a folder in place of the file", 0, 1,
     [](const std::string& p, int) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
     },
     true},
};

class UserDefaultDamageTest : public UserDefaultRestoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(UserDefaultDamageTest, StoreComesBackFromItsLastGoodCopyAndNoValueIsReadWrong) {
    const Damage& c = kDamages[GetParam()];
    writeProgress(UserDefault::getInstance());
    UserDefault::resetInstance();  // a clean close: the file and its copy hold the same generation
    const std::string goodMain = fileBytes(storePath());
    const std::string goodCopy = fileBytes(copyPath());
    ASSERT_FALSE(goodCopy.empty());
    ASSERT_GT(goodMain.size(), 8u * 4096);

    for (const bool withCopy : {true, false}) {
        int noticed = 0;
        for (int variant = c.firstVariant; variant < c.firstVariant + c.variants; ++variant) {
            SCOPED_TRACE(std::string(c.what) + (withCopy ? ", with its copy" : ", without a copy") + ", variant " +
                         std::to_string(variant));
            putBack(goodMain, withCopy ? goodCopy : "");
            c.spoil(storePath(), variant);
            if (!withCopy) std::filesystem::remove(copyPath());
            captureLogs([] { UserDefault::getInstance(); });
            UserDefault* store = UserDefault::getInstance();
            const Readback back = readProgress(store);
            const auto& salvage = store->getSalvage();
            noticed += salvage.has_value();

            EXPECT_EQ(back.wrong, 0);  // never a wrong value
            // Never a loss unnoticed; a file refused is left untouched, its values wait for it.
            if (back.missing > 0) {
                EXPECT_TRUE(salvage || !store->isPersistent());
            }
            if (withCopy) {
                EXPECT_EQ(back.exact, kValues);  // the last good generation brings everything back
                EXPECT_TRUE(!c.losesValues || (salvage && salvage->restoredFromBackup));
            } else {
                EXPECT_FALSE(salvage && salvage->restoredFromBackup);
                EXPECT_TRUE(!c.losesValues || back.exact < kValues);
            }
            if (!store->isPersistent()) continue;
            // What came back persists, and the notice is given once.
            captureLogs([] { UserDefault::resetInstance(); });
            store = UserDefault::getInstance();
            EXPECT_FALSE(store->getSalvage());
            EXPECT_EQ(readProgress(store).exact, back.exact);
        }
        if (c.variants > 1) {
            std::printf("%s, %s: %d of %d noticed\n", c.what, withCopy ? "with its copy" : "alone", noticed,
                        c.variants);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, UserDefaultDamageTest,
                         ::testing::Range(0, static_cast<int>(std::size(kDamages))),
                         [](const ::testing::TestParamInfo<int>& info) { return kDamages[info.param].name; });

// A store from before checksums (three columns) opens with every value, and gains them.
TEST_F(UserDefaultRestoreTest, StoreWithoutChecksumsOpensWithEveryValueAndGainsThem) {
    UserDefault::resetInstance();
    runSql(storePath(),
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
           "INSERT INTO entries VALUES('level_reached', 2, 3), ('play_time', 4, 1234.5), ('name', 5, 'Ann'),"
           "('isSound', 1, 0), ('volume', 3, 0.5);");
    std::vector<engine::LogLine> lines = captureLogs([] { UserDefault::getInstance(); });
    for (const auto& line : lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "migrated" : "reopened");
        UserDefault* store = UserDefault::getInstance();
        EXPECT_FALSE(store->getSalvage());
        EXPECT_EQ(store->getIntegerForKey("level_reached"), 3);
        EXPECT_EQ(store->getDoubleForKey("play_time"), 1234.5);
        EXPECT_EQ(store->getStringForKey("name"), "Ann");
        EXPECT_FALSE(store->getBoolForKey("isSound", true));
        EXPECT_EQ(store->getFloatForKey("volume"), 0.5f);
        UserDefault::resetInstance();
    }
    // Each row now carries its checksum: one changed behind it is found.
    runSql(storePath(), "UPDATE entries SET value = 1 WHERE key = 'level_reached'");
    captureLogs([] { UserDefault::getInstance(); });
    ASSERT_TRUE(UserDefault::getInstance()->getSalvage());
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("level_reached"), 3);
}

// Checksums are on disk: a file whose rows carry them as earlier builds wrote them (the CRC32 of zlib
// and PNG) opens with its values, long and short, and none is taken for damage.
TEST_F(UserDefaultRestoreTest, ChecksumsWrittenByAnEarlierBuildStillMatch) {
    UserDefault::resetInstance();
    runSql(storePath(),
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, crc INTEGER) "
           "WITHOUT ROWID;"
           "INSERT INTO entries VALUES('score_level_7', 2, 7, 3613858778), ('note', 5, printf('%.300c', 'x'), "
           "1969954033);");
    std::vector<engine::LogLine> lines = captureLogs([] { UserDefault::getInstance(); });
    for (const auto& line : lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->getSalvage());
    EXPECT_EQ(store->getIntegerForKey("score_level_7"), 7);
    EXPECT_EQ(store->getStringForKey("note"), std::string(300, 'x'));
}

}  // namespace
