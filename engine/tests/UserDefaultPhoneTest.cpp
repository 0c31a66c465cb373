// The store as a hard-pressed phone meets it: files emptied or deleted, a copy from elsewhere, a
// read-only folder, a full disk, a second instance, leftovers of earlier runs. One row per case,
// with what a user could type to make it and what the player is told. Permissions and a full disk
// are played by TestDisk, so the table runs the same as root.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "FreshStore.h"
#include "StoreTestFiles.h"
#include "TestDisk.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

using engine::UserDefault;
using engine::testing::captureLogs;
using engine::testing::fileBytes;
using engine::testing::scoreKey;
using engine::testing::scoreText;
using engine::testing::writeBytes;

constexpr int kScores = 500;
constexpr int kValues = kScores + 2;

int coinsAt(int level) { return 30 + 10 * level; }

// A player at `level`, with a few hundred results beside.
void play(UserDefault* store, int level) {
    store->setIntegerForKey("level_reached", level);
    store->setIntegerForKey("coins", coinsAt(level));
    for (int i = 0; i < kScores; ++i) store->setStringForKey(scoreKey(i).c_str(), scoreText(i));
}

// What the player is told over a run.
enum Told : unsigned {
    Nothing = 0,
    Restored = 1,  // "Progress restored": the last good copy was used
    Lost = 2,      // "Progress lost": nothing could be read back
    Unsaved = 4,   // "Progress not saved": what is played now cannot be saved
};

struct GameRun;

struct Fault {
    const char* name;                      // of the test
    const char* commands;                  // what a user could type to make it, in the data folder
    std::function<void(GameRun&)> before;  // between the last run and this one
    std::function<void(GameRun&)> during;  // while the game runs
    std::function<void(GameRun&)> after;   // the folder mended before the next start
    int level;                             // the level the map opens at, or reaches in the run
    unsigned told;                         // what the player is told over the run
    int levelNext;                         // at the next start
    int coinsNext;
    int lost;  // values of the player's (coins, scores) this run lacks at its start
};

class UserDefaultPhoneTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        play(UserDefault::getInstance(), 4);
        UserDefault::resetInstance();
        copyAtLevel4 = fileBytes(copyPath());
        play(UserDefault::getInstance(), 6);
        UserDefault::resetInstance();  // a clean close: the store and its copy at level 6
        ASSERT_TRUE(std::filesystem::is_regular_file(copyPath()));
    }
    void TearDown() override {
        UserDefault::resetInstance();
        std::filesystem::permissions(fresh.path(), std::filesystem::perms::owner_all);
    }

public:
    std::string storePath() const { return fresh.path() + "/UserDefault.sqlite"; }
    std::string copyPath() const { return storePath() + ".backup"; }

    engine::testing::TestDisk disk;  // outlives every connection of the store
    engine::testing::FreshStore fresh;
    std::string copyAtLevel4;
};

// One run of the game, from its start to its close.
struct GameRun {
    UserDefaultPhoneTest& test;
    UserDefault* store = nullptr;
    unsigned told = Nothing;
    int unsavedTold = 0;
    pid_t other = -1;  // a second instance, when there is one
    int otherGo = -1;

    // What the game would show now.
    void look() {
        if (const auto salvage = store->takeSalvageNotice()) {
            if (salvage->restoredFromBackup) told |= Restored;
            if (salvage->everythingLost()) told |= Lost;
        }
        if (store->takeUnsavedNotice()) {
            told |= Unsaved;
            ++unsavedTold;
        }
    }
};

void chmodFiles(const std::string& folder, std::filesystem::perms perms) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), perms);
    }
}

// Another instance of the game holds the folder's store until told to finish: then it plays level 7.
void startAnotherInstance(GameRun& run) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::fflush(nullptr);
    run.other = fork();
    ASSERT_GE(run.other, 0);
    if (run.other == 0) {
        UserDefault* store = UserDefault::getInstance();
        const char byte = store->canSave() ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        char wait = 0;
        (void)!read(go[0], &wait, 1);
        store->setIntegerForKey("level_reached", 7);
        UserDefault::resetInstance();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    close(ready[0]);
    close(ready[1]);
    close(go[0]);
    run.otherGo = go[1];
}

void finishAnotherInstance(GameRun& run) {
    ASSERT_EQ(write(run.otherGo, "g", 1), 1);
    close(run.otherGo);
    int status = 0;
    ASSERT_EQ(waitpid(run.other, &status, 0), run.other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void flipABitOfAValue(const std::string& path) {
    std::string bytes = fileBytes(path);
    const size_t at = bytes.find(scoreText(250));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(bytes[at] ^ 2);
    writeBytes(path, bytes);
}

const auto nothing = [](GameRun&) {};

const Fault kFaults[] = {
    {"EmptiedStoreComesBackFromItsCopy", ": > UserDefault.sqlite",
     [](GameRun& r) { writeBytes(r.test.storePath(), ""); }, nothing, nothing, 6, Restored, 6, 90, 0},
    {"DeletedStoreComesBackFromItsCopy", "rm UserDefault.sqlite",
     [](GameRun& r) { std::filesystem::remove(r.test.storePath()); }, nothing, nothing, 6, Restored, 6, 90, 0},
    {"CopyWithADamagedHeaderIsStillRead",
     "truncate -s 4096 UserDefault.sqlite; head -c 100 /dev/urandom | dd of=UserDefault.sqlite.backup conv=notrunc",
     [](GameRun& r) {
         std::filesystem::resize_file(r.test.storePath(), 4096);
         std::string copy = fileBytes(r.test.copyPath());
         for (size_t i = 0; i < 100; ++i) copy[i] = static_cast<char>(i * 37 + 11);
         writeBytes(r.test.copyPath(), copy);
     },
     nothing, nothing, 6, Restored, 6, 90, 0},
    {"CopyOfAnotherStoreIsNeverTaken",
     "cp ../other/UserDefault.sqlite.backup .; printf flips one bit of a value in UserDefault.sqlite",
     [](GameRun& r) {
         UserDefault::resetInstance();
         const std::string copy = [&] {
             engine::testing::FreshStore other;
             UserDefault::getInstance()->setIntegerForKey("level_reached", 9);
             UserDefault::getInstance()->setStringForKey("level_900_score", "52080");
             UserDefault::resetInstance();
             return fileBytes(other.path() + "/UserDefault.sqlite.backup");
         }();
         engine::FileUtils::getInstance()->setWritablePath(r.test.fresh.path());
         writeBytes(r.test.copyPath(), copy);
         flipABitOfAValue(r.test.storePath());
     },
     [](GameRun& r) { EXPECT_FALSE(r.store->hasKey("level_900_score")); }, nothing, 6, Nothing, 6, 90, 1},
    {"ReadOnlyFolderPlaysOnFromTheStoreNotTheOlderCopy", "chmod a-w .  (the copy beside it from level 4)",
     [](GameRun& r) {
         writeBytes(r.test.copyPath(), r.test.copyAtLevel4);
         std::filesystem::permissions(r.test.fresh.path(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
     },
     [](GameRun& r) {
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flush();
         r.look();
     },
     [](GameRun& r) { std::filesystem::permissions(r.test.fresh.path(), std::filesystem::perms::owner_all); },
     7, Unsaved, 6, 90, 0},
    {"ReadOnlyFolderMadeWritableDuringPlaySavesWhatWasPlayed", "chmod a-w .; (play level 7) chmod u+w .",
     [](GameRun& r) {
         std::filesystem::permissions(r.test.fresh.path(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
     },
     [](GameRun& r) {
         r.store->setIntegerForKey("level_reached", 7);
         r.store->deleteValueForKey("coins");
         r.store->flush();
         r.look();
         std::filesystem::permissions(r.test.fresh.path(), std::filesystem::perms::owner_all);
         r.store->flushAndWait();  // tries the file again
         EXPECT_TRUE(r.store->canSave());
     },
     nothing, 7, Unsaved, 7, 0, 0},
    {"FullDiskAtLaunchPlaysOnFromTheStoreNotTheOlderCopy",
     "fallocate -l $(df --output=avail -B1 . | tail -1) filler  (the copy beside it from level 4)",
     [](GameRun& r) {
         writeBytes(r.test.copyPath(), r.test.copyAtLevel4);
         r.test.disk.setFull(true);
     },
     nothing, [](GameRun& r) { r.test.disk.setFull(false); }, 6, Unsaved, 6, 90, 0},
    {"FullDiskAtLaunchFreedDuringPlaySavesWhatWasPlayed", "fallocate -l ... filler; (play level 7) rm filler",
     [](GameRun& r) { r.test.disk.setFull(true); },
     [](GameRun& r) {
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flush();
         r.look();
         r.test.disk.setFull(false);
         r.store->setIntegerForKey("coins", coinsAt(7));
         r.store->flushAndWait();
         EXPECT_TRUE(r.store->canSave());
     },
     nothing, 7, Unsaved, 7, 100, 0},
    {"FullDiskDuringPlayIsToldOnceAndTheFlushRetried", "fallocate -l $(df --output=avail -B1 . | tail -1) filler",
     nothing,
     [](GameRun& r) {
         r.test.disk.setFull(true);
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flushAndWait();
         r.look();
         EXPECT_EQ(r.told, Unsaved);
         r.store->setIntegerForKey("coins", coinsAt(7));
         r.store->flushAndWait();
         r.look();
         EXPECT_FALSE(r.store->canSave());
         r.test.disk.setFull(false);  // rm filler
         r.store->flushAndWait();
         r.look();
         EXPECT_TRUE(r.store->canSave());
     },
     nothing, 7, Unsaved, 7, 100, 0},
    {"SecondInstanceIsRefusedAndNeverWritesOverTheFirst", "./bubbles & ./bubbles  (one data folder)",
     startAnotherInstance,
     [](GameRun& r) {
         r.store->setIntegerForKey("coins", 999);
         r.store->flushAndWait();
         UserDefault::resetInstance();
         finishAnotherInstance(r);
     },
     nothing, 6, Unsaved, 7, 90, 0},
    {"ReadOnlyIndexLeftBehindDoesNotRefuseTheStore",
     "chmod a-w UserDefault.sqlite*; ./bubbles; chmod u+w UserDefault.sqlite UserDefault.sqlite.backup",
     [](GameRun& r) {
         using std::filesystem::perms;
         chmodFiles(r.test.fresh.path(), perms::owner_read);
         captureLogs([] { UserDefault::getInstance(); });
         EXPECT_FALSE(UserDefault::getInstance()->canSave());
         UserDefault::resetInstance();
         ASSERT_TRUE(std::filesystem::exists(r.test.storePath() + "-shm"));
         std::filesystem::permissions(r.test.storePath(), perms::owner_read | perms::owner_write);
         std::filesystem::permissions(r.test.copyPath(), perms::owner_read | perms::owner_write);
     },
     [](GameRun& r) {
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flushAndWait();
         r.look();
     },
     nothing, 7, Nothing, 7, 90, 0},
    {"FolderInPlaceOfTheCopyIsMovedAsideAndACopyKept",
     "rm UserDefault.sqlite.backup; mkdir UserDefault.sqlite.backup; touch UserDefault.sqlite.backup/notes",
     [](GameRun& r) {
         std::filesystem::remove(r.test.copyPath());
         std::filesystem::create_directory(r.test.copyPath());
         writeBytes(r.test.copyPath() + "/notes", "mine");
     },
     [](GameRun& r) {
         r.store->setIntegerForKey("level_reached", 7);
         const auto lines = captureLogs([&] { r.store->settle(); });
         for (const auto& line : lines) EXPECT_EQ(line.message.find("previous one stays"), std::string::npos);
         EXPECT_TRUE(std::filesystem::is_regular_file(r.test.copyPath()));
         EXPECT_EQ(fileBytes(r.test.copyPath() + ".moved/notes"), "mine");
     },
     nothing, 7, Nothing, 7, 90, 0},
    {"FolderDeletedDuringPlayIsWrittenAgain", "rm -r <data folder>  (while the game runs)", nothing,
     [](GameRun& r) {
         std::filesystem::remove_all(r.test.fresh.path());
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flushAndWait();
         r.look();
         EXPECT_TRUE(r.store->canSave());
     },
     nothing, 7, Nothing, 7, 90, 0},
    {"FolderEmptiedDuringPlayIsWrittenAgain", "rm UserDefault.sqlite*  (while the game runs)", nothing,
     [](GameRun& r) {
         for (const auto& entry : std::filesystem::directory_iterator(r.test.fresh.path())) {
             std::filesystem::remove(entry.path());
         }
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flushAndWait();
         r.look();
         EXPECT_TRUE(std::filesystem::is_regular_file(r.test.storePath()));
     },
     nothing, 7, Nothing, 7, 90, 0},
    {"FolderMadeAFileDuringPlayIsToldAndRetried", "rm -r <data folder>; touch <data folder>  (while the game runs)",
     nothing,
     [](GameRun& r) {
         std::filesystem::remove_all(r.test.fresh.path());
         writeBytes(r.test.fresh.path(), "");
         r.store->setIntegerForKey("level_reached", 7);
         r.store->flushAndWait();
         r.look();
         EXPECT_FALSE(r.store->canSave());
         // The folder back: the next flush writes everything played into it.
         std::filesystem::remove(r.test.fresh.path());
         r.store->flushAndWait();
         EXPECT_TRUE(r.store->canSave());
     },
     nothing, 7, Unsaved, 7, 90, 0},
    {"EverythingLostIsTold", "head -c 40960 /dev/urandom > UserDefault.sqlite; rm UserDefault.sqlite.backup",
     [](GameRun& r) {
         std::string garbage(40960, '\0');
         for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) >> 3);
         writeBytes(r.test.storePath(), garbage);
         std::filesystem::remove(r.test.copyPath());
     },
     nothing, nothing, 0, Lost, 0, 0, kScores + 1},
};

int valuesOf(UserDefault* store, int level) {
    int exact = 0;
    exact += store->getIntegerForKey("coins", -1) == coinsAt(level);
    for (int i = 0; i < kScores; ++i) exact += store->getStringForKey(scoreKey(i).c_str(), "") == scoreText(i);
    return exact;
}

TEST_P(UserDefaultPhoneTest, NoValueAnIntactFileHoldsIsLostAndThePlayerIsToldTheTruth) {
    const Fault& c = kFaults[GetParam()];
    SCOPED_TRACE(c.commands);
    GameRun run{*this};
    c.before(run);
    run.store = UserDefault::getInstance();
    run.look();
    EXPECT_EQ(valuesOf(run.store, 6), kValues - 1 - c.lost);  // never a value read wrong or lost
    captureLogs([&] { c.during(run); });
    // The level the map opens at, or reaches while the run goes on.
    if (run.other < 0) {
        EXPECT_EQ(run.store->getIntegerForKey("level_reached", 0), c.level);
    }
    EXPECT_EQ(run.told, c.told);
    EXPECT_LE(run.unsavedTold, 1);
    captureLogs([] { UserDefault::resetInstance(); });
    c.after(run);

    GameRun next{*this};
    next.store = UserDefault::getInstance();
    next.look();
    EXPECT_EQ(next.told, Nothing);
    EXPECT_TRUE(next.store->canSave());
    EXPECT_EQ(next.store->getIntegerForKey("level_reached", 0), c.levelNext);
    EXPECT_EQ(next.store->getIntegerForKey("coins", 0), c.coinsNext);
}

INSTANTIATE_TEST_SUITE_P(Faults, UserDefaultPhoneTest, ::testing::Range(0, static_cast<int>(std::size(kFaults))),
                         [](const ::testing::TestParamInfo<int>& info) { return kFaults[info.param].name; });

// An emptied store on a full disk: the copy is the one place that holds the progress, and it stays
// as it was until a commit that holds its values is in and checked.
TEST_F(UserDefaultPhoneTest, EmptiedStoreOnAFullDiskLeavesItsCopyAsItWas) {
    writeBytes(storePath(), "");
    const std::string copy = fileBytes(copyPath());
    disk.setFull(true);
    captureLogs([] {
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getIntegerForKey("level_reached", 0), 6);
        store->setIntegerForKey("level_reached", 7);
        store->settle();
        UserDefault::resetInstance();
    });
    EXPECT_EQ(fileBytes(copyPath()), copy);

    disk.setFull(false);
    for (const bool restored : {true, false}) {
        SCOPED_TRACE(restored ? "the disk freed" : "the next start");
        captureLogs([] { UserDefault::getInstance()->settle(); });
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getSalvage().has_value(), restored);
        EXPECT_EQ(store->getIntegerForKey("level_reached", 0), 6);
        EXPECT_EQ(valuesOf(store, 6), kValues - 1);
        UserDefault::resetInstance();
    }
}

}  // namespace
