// The drawn asset pack as the game reads it: the board's sheets hold a frame for every plain
// colour and form, and each shows the colour the game gives that bubble elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineTest.h"
#include "LogCapture.h"
#include "app/SharedFiles.h"
#include "board/Ball.h"
#include "engine/DrawRecorder.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

namespace {

class AssetPackTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
    }
};

TEST_F(AssetPackTest, EveryPlainBubbleFrameShowsItsColourFromTheBoardSheets) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetBubblesPlist()));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GeSnowBubblesPlist()));
    auto canvas = engine::sdl::SdlCanvas::create(64, 64, engine::Size(64.f, 64.f));
    ASSERT_TRUE(canvas);
    canvas->renderer().install();
    for (int color = ColorDarkBlue; color <= ColorRed; ++color) {
        for (int form : {0, 1, 4}) {
            const std::string name = Ball::GetFrameName(color, form);
            SCOPED_TRACE(name);
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            ASSERT_TRUE(sprite);
            sprite->setPosition(32.f, 32.f);
            engine::Node* root = engine::Node::create();
            root->addChild(sprite);
            engine::DrawRecorder().drawTree(root);
            // Upper right (from the top): clear of the highlight and of a half bubble's darker half.
            const SDL_Color shown = canvas->pixel(48, 20);
            const engine::Color3B expected = Ball::GetColor(color);
            EXPECT_NEAR(shown.r, expected.r, 4);
            EXPECT_NEAR(shown.g, expected.g, 4);
            EXPECT_NEAR(shown.b, expected.b, 4);
        }
    }
}

TEST_F(AssetPackTest, EveryLayoutOfThePackLoadsWithItsCloseButton) {
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BUBBLES_BUILT_ASSETS)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        engine::testing::LogCapture log;
        engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromJsonFile(name);
        ASSERT_TRUE(root);
        EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(root, "x_btn"));
        EXPECT_FALSE(log.contains("layout '"));
        EXPECT_FALSE(log.contains("no image for"));
        ++layouts;
    }
    EXPECT_GE(layouts, 3);
}

}  // namespace
