/*
 * Checks that the player is told once when saved progress came back from the backup copy or could
 * not be recovered. Each case saves a level, closes the store, damages its file or removes the
 * copy as the case says, and opens it again. The popup's texts tell the two outcomes apart, and
 * after another reopening there is nothing left to report.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "UiTest.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "ui/ErrorPopup.h"
#include "ui/RestoredProgressNotice.h"

namespace {

class RestoredProgressNoticeTest : public UiTest {
protected:
    std::string storePath() const { return engine::FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite"; }

    // A value changed on disk behind its checksum, as a flipped bit would.
    void spoilProgress() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        // Only the value changes and its checksum stays, so the two no longer match. A level of 1
        // must never be read back.
        EXPECT_EQ(sqlite3_exec(db, "UPDATE entries SET value = 1 WHERE key = 'level_reached'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(RestoredProgressNoticeTest, ThePlayerIsToldOnceWhenProgressCameBackFromTheBackupOrWasLost) {
    const struct Case {
        const char* what;
        bool damaged;
        bool withCopy;
        bool told;
        int level;  // as read after the open
        const char* title;
        const char* text;
    } cases[] = {
        {"a sound store", false, true, false, 3, "", ""},
        {"damaged, restored from its copy", true, true, true, 3, RestoredProgressNotice::kTitle,
         RestoredProgressNotice::kText},
        // Its one value fails its checksum: nothing comes back.
        {"damaged, nothing to restore it from", true, false, true, 0, RestoredProgressNotice::kLostTitle,
         RestoredProgressNotice::kLostText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UserDefault::getInstance()->setIntegerForKey("level_reached", 3);
        // Dropping the instance comes before touching the files, so the damage is found when the
        // store is next opened.
        engine::UserDefault::resetInstance();
        if (c.damaged) spoilProgress();
        if (!c.withCopy) std::filesystem::remove(storePath() + ".backup");

        ErrorPopup* popup = RestoredProgressNotice::ShowIfDue(parent);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level_reached"), c.level);
        ASSERT_EQ(popup != nullptr, c.told);
        EXPECT_EQ(RestoredProgressNotice::ShowIfDue(parent), nullptr);  // once
        // A sound store has no popup to look into.
        if (!popup) continue;
        EXPECT_EQ(popup->getParent(), parent);
        // Gives the popup time to finish opening before its state and texts are read.
        runner.advance(1.f);
        EXPECT_TRUE(popup->m_isOpen);
        auto* title = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_title"));
        auto* text = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_info"));
        ASSERT_TRUE(title && text);
        EXPECT_EQ(title->getString(), c.title);
        EXPECT_EQ(text->getString(), c.text);
        popup->CloseWithPresetCallback();
        runner.advance(1.f);

        // The next launch finds the restored store sound: nothing more to tell.
        engine::UserDefault::resetInstance();
        EXPECT_EQ(RestoredProgressNotice::ShowIfDue(parent), nullptr);
        // The level must be the same after the reopening: 3 from the copy, or 0 when it was lost.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level_reached"), c.level);
    }
}

}  // namespace
