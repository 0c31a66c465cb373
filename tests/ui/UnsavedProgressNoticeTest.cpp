/*
 * Takes one saved level number through a disk that fills, frees, fills again and ends as a
 * read-only folder, and checks when the player gets the unsaved-progress popup. The steps share
 * one disk and one UserDefault, and each starts from the state the last one left, so their order
 * matters. After every step the notice is asked for twice: the first answer must match the step's
 * expectation, the second must be null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "TestDisk.h"
#include "UiTest.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "ui/ErrorPopup.h"
#include "ui/UnsavedProgressNotice.h"

namespace {

using engine::testing::TestDisk;

class UnsavedProgressNoticeTest : public UiTest {
protected:
    void TearDown() override {
        engine::UserDefault::resetInstance();  // no connection outlives the disk
        // The last step leaves the folder read-only; access is given back here because TearDown
        // also runs after a failed ASSERT.
        std::filesystem::permissions(folder(), std::filesystem::perms::owner_all);
        UiTest::TearDown();
    }
    static std::string folder() { return engine::FileUtils::getInstance()->getWritablePath(); }
    // A result saved as the level scene saves it.
    static void saveResult(int level) {
        engine::UserDefault::getInstance()->setIntegerForKey("level_reached", level);
        engine::UserDefault::getInstance()->flushAndWait();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the store is closed
    // while the disk still exists.
    TestDisk disk;
};

TEST_F(UnsavedProgressNoticeTest, ThePlayerIsToldOnceWhileProgressCannotBeSaved) {
    const struct Case {
        const char* what;
        std::function<void(TestDisk&)> step;
        bool told;
    } steps[] = {
        {"a result saved", [](TestDisk&) { saveResult(2); }, false},
        {"a result on a full disk",
         [](TestDisk& d) {
             d.setFull(true);
             saveResult(3);
         },
         true},
        {"another result on the full disk", [](TestDisk&) { saveResult(4); }, false},
        {"the disk freed, a result saved",
         [](TestDisk& d) {
             d.setFull(false);
             saveResult(5);
         },
         false},
        {"the disk full anew",
         [](TestDisk& d) {
             // Told again because the save of 5 went through in between: 3 is told, 4 is silent, 6
             // is told.
             d.setFull(true);
             saveResult(6);
         },
         true},
        {"a launch with the folder read only",
         [](TestDisk& d) {
             d.setFull(false);
             // Must come after the disk is freed and before the folder is locked, or the waiting 6
             // could not be written.
             engine::UserDefault::resetInstance();  // the close saves what waited
             std::filesystem::permissions(folder(),
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             // No result is saved here: opening the store in the locked folder is enough to make
             // the notice due.
             engine::UserDefault::getInstance();
         },
         true},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.what);
        c.step(disk);
        ErrorPopup* popup = UnsavedProgressNotice::ShowIfDue(parent);
        ASSERT_EQ(popup != nullptr, c.told);
        EXPECT_EQ(UnsavedProgressNotice::ShowIfDue(parent), nullptr);  // once
        if (!popup) continue;
        runner.advance(1.f);
        EXPECT_TRUE(popup->m_isOpen);
        auto* title = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_title"));
        auto* text = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_info"));
        // A missing child or one of another type gives null, so the test stops before the reads
        // below.
        ASSERT_TRUE(title && text);
        EXPECT_EQ(title->getString(), UnsavedProgressNotice::kTitle);
        EXPECT_EQ(text->getString(), UnsavedProgressNotice::kText);
        popup->CloseWithPresetCallback();
        runner.advance(1.f);
    }
    // What was played on the full disk was saved once it was freed, and is read in the read-only folder.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level_reached"), 6);
}

}  // namespace
