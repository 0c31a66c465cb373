// The notices of the saved game (progress restored from the store's last good copy, progress lost,
// progress that cannot be saved now), drawn with the asset pack at 720 x 1280 over the loading
// screen they open on; the pictures are kept in the build folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PackSceneTest.h"
#include "TestDisk.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "scenes/frontend/LoadingScene.h"
#include "ui/ErrorPopup.h"
#include "ui/RestoredProgressNotice.h"
#include "ui/UnsavedProgressNotice.h"

namespace {

class RestoredProgressPictureTest : public PackSceneTest {
protected:
    // The loading screen run until its buttons are there, when it tells the player: the notice it
    // opened, or null.
    ErrorPopup* noticeOnTheLoadingScreen() {
        engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
        runner.advance(LoadingScene::kLoadDelay + 1.5f);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        auto* loading = running && !running->getChildren().empty()
                            ? dynamic_cast<LoadingScene*>(running->getChildren().front())
                            : nullptr;
        ErrorPopup* popup = nullptr;
        for (engine::Node* child : loading ? loading->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* found = dynamic_cast<ErrorPopup*>(child)) popup = found;
        }
        return popup;
    }
    void savePicture(const char* name) {
        std::string picture = BUBBLES_LEVEL_SCENE_PNG;
        picture = picture.substr(0, picture.find_last_of('/')) + "/" + name;
        EXPECT_TRUE(canvas->savePng(picture));
    }
};

TEST_F(RestoredProgressPictureTest, TheLoadingScreenOpensTheNoticeInTheMiddleWithItsText) {
    engine::UserDefault::getInstance()->setIntegerForKey("level_reached", 3);
    engine::UserDefault::resetInstance();
    // A value damaged behind its checksum.
    sqlite3* db = nullptr;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite";
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE entries SET crc = crc + 1 WHERE key = 'level_reached'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ErrorPopup* popup = noticeOnTheLoadingScreen();
    ASSERT_TRUE(popup);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level_reached"), 3);
    auto* text = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_info"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), RestoredProgressNotice::kText);
    // Opened where the player sees it, its text within the popup.
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_NEAR(popup->getPositionY(), screen.height / 2.f, screen.height / 4.f);
    EXPECT_LE(text->getContentSize().width * text->getScale(), popup->getContentSize().width);
    savePicture("restored-progress.png");
}

TEST_F(RestoredProgressPictureTest, TheLoadingScreenTellsOfProgressLostOrThatCannotBeSaved) {
    engine::testing::TestDisk disk;  // a read-only folder, as a plain user meets it
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    const struct Case {
        const char* picture;
        std::function<void()> make;
        const char* title;
        const char* text;
    } cases[] = {
        {"lost-progress.png",
         [&] {
             // Nothing a store could read, and no copy beside it.
             std::ofstream(folder + "/UserDefault.sqlite", std::ios::binary | std::ios::trunc)
                 << std::string(40960, 'x');
             std::filesystem::remove(folder + "/UserDefault.sqlite.backup");
         },
         RestoredProgressNotice::kLostTitle, RestoredProgressNotice::kLostText},
        {"unsaved-progress.png",
         [&] {
             std::filesystem::permissions(folder,
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         UnsavedProgressNotice::kTitle, UnsavedProgressNotice::kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        engine::UserDefault::getInstance()->setIntegerForKey("level_reached", 3);
        engine::UserDefault::resetInstance();
        c.make();
        ErrorPopup* popup = noticeOnTheLoadingScreen();
        ASSERT_TRUE(popup);
        auto* title = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_title"));
        auto* text = dynamic_cast<engine::ui::Text*>(popup->getChildByName("error_info"));
        ASSERT_TRUE(title && text);
        EXPECT_EQ(title->getString(), c.title);
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_TRUE(popup->m_isOpen);
        EXPECT_LE(text->getContentSize().width * text->getScale(), popup->getContentSize().width);
        savePicture(c.picture);
        engine::UserDefault::resetInstance();  // no connection outlives the disk
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
}

}  // namespace
