// The notice of progress restored from the store's last good copy, drawn with the asset pack at
// 720 x 1280 over the loading screen it opens on; the picture is kept in the build folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "PackSceneTest.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "scenes/frontend/LoadingScene.h"
#include "ui/ErrorPopup.h"
#include "ui/RestoredProgressNotice.h"

namespace {

class RestoredProgressPictureTest : public PackSceneTest {};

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

    // The loading screen tells the player once its buttons are there.
    engine::Director::getInstance()->runWithScene(LoadingScene::createScene());
    runner.advance(LoadingScene::kLoadDelay + 1.5f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running && !running->getChildren().empty());
    auto* loading = dynamic_cast<LoadingScene*>(running->getChildren().front());
    ASSERT_TRUE(loading);
    ErrorPopup* popup = nullptr;
    for (engine::Node* child : loading->getChildren()) {
        if (auto* found = dynamic_cast<ErrorPopup*>(child)) popup = found;
    }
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
    std::string picture = BUBBLES_LEVEL_SCENE_PNG;
    picture = picture.substr(0, picture.find_last_of('/')) + "/restored-progress.png";
    EXPECT_TRUE(canvas->savePng(picture));
}

}  // namespace
