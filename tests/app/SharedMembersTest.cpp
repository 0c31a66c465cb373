/*
 * Checks the state that the game shares between scenes: its starting values and the switches that
 * are kept in the key/value store. A setter writes through to the store, and a new instance reads
 * the values back. Dropping the instance therefore tests the reload, and reopening the store from
 * a copy of its files tests what had really reached the disk.
 */
#include "app/SharedMembers.h"

#include <gtest/gtest.h>

#include "FreshStore.h"
#include "TempDir.h"
#include "app/StoreRestart.h"
#include "engine/UserDefault.h"

namespace {

class SharedMembersTest : public ::testing::Test {
protected:
    void SetUp() override { SharedMembers::resetInstance(); }
    void TearDown() override { SharedMembers::resetInstance(); }

    // Gives each test an empty store, so the switches start from their defaults.
    engine::testing::FreshStore store;
};

TEST_F(SharedMembersTest, FirstLaunchStartsWithBoardCountsAndSwitchesOn) {
    const SharedMembers* shared = SharedMembers::getInstance();
    EXPECT_TRUE(shared->GetIfSound());
    EXPECT_TRUE(shared->GetIfMusic());
    EXPECT_EQ(shared->m_columns, 11);
    EXPECT_EQ(shared->m_screenRows, 17);
    EXPECT_EQ(shared->m_levelRows, 0);
    EXPECT_EQ(shared->m_ballDiameter, 0.0);
    EXPECT_EQ(shared->m_pathEnd, engine::Vec2::zero());
    EXPECT_EQ(shared->m_landingCell, engine::Vec2::zero());
    EXPECT_EQ(shared->m_popupMargins, engine::Vec2::zero());
    EXPECT_FALSE(shared->GetIfWatchedComics());
}

TEST_F(SharedMembersTest, SwitchesAreStoredAtOnceUnderPlainKeys) {
    const struct {
        bool sound;
        bool music;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SharedMembers* shared = SharedMembers::getInstance();
        shared->SetIfSound(c.sound);
        shared->SetIfMusic(c.music);
        EXPECT_EQ(shared->GetIfSound(), c.sound);
        // The fallback is the opposite of the expected value, so a key that was not written fails
        // the check.
        EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey("isSound", !c.sound), c.sound);
        EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey("isMusic", !c.music), c.music);
        // Forces the next getInstance to load from the store instead of answering from memory.
        SharedMembers::resetInstance();
        EXPECT_EQ(SharedMembers::getInstance()->GetIfSound(), c.sound);
        EXPECT_EQ(SharedMembers::getInstance()->GetIfMusic(), c.music);
    }
}

// Each setter commits on its own: a process that ends right after it starts the next one with the change.
TEST_F(SharedMembersTest, EachSwitchSurvivesAProcessThatEndsRightAfterIt) {
    const struct {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(SharedMembers*);
        bool soundAfter;
        bool musicAfter;
        bool comicsAfter;
    } cases[] = {
        {"sound off", [](SharedMembers* s) { s->SetIfSound(false); }, false, true, false},
        {"music off", [](SharedMembers* s) { s->SetIfMusic(false); }, true, false, false},
        {"comics watched", [](SharedMembers* s) { s->SetIfWatchedComics(true); }, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::testing::TempDir next;
        // A store for this case alone, so that a switch turned off by the case before is on again.
        // It is declared after the target directory and so goes away first.
        engine::testing::FreshStore caseStore;
        // Has to follow the new store, or the instance would keep values loaded from the previous
        // one.
        SharedMembers::resetInstance();
        c.change(SharedMembers::getInstance());

        // Copies the files as they are now, without asking for a flush; a setter that left its
        // change in memory would show the old value below.
        restartStoreFromDisk(caseStore.path(), next);
        SharedMembers::resetInstance();
        const SharedMembers* restarted = SharedMembers::getInstance();
        EXPECT_EQ(restarted->GetIfSound(), c.soundAfter);
        EXPECT_EQ(restarted->GetIfMusic(), c.musicAfter);
        EXPECT_EQ(restarted->GetIfWatchedComics(), c.comicsAfter);
        SharedMembers::resetInstance();
    }
}

}  // namespace
