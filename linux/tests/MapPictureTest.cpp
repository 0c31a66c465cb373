// The level map drawn with the asset pack by the software renderer at 720 x 1280, as a new player
// first sees it: every picture and frame it asks for is there, and level 1's button shows its number
// (the digits are drawn only when the atlas picture holds whole cells of the size the map asks for).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameTest.h"
#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "scenes/frontend/LevelsMapLayer.h"

namespace {

class MapPictureTest : public GameTest {};

TEST_F(MapPictureTest, LevelOnesButtonShowsItsNumber) {
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    auto canvas = engine::sdl::SdlCanvas::create(720, 1280, design);
    ASSERT_TRUE(canvas);
    canvas->renderer().install();
    engine::testing::LogCapture log;
    LevelsMapLayer::PreloadCache();
    engine::Scene* scene = LevelsMapLayer::createScene({});
    scene->setScene();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step(2);
    for (const engine::LogLine& line : log.lines()) {
        for (const char* missing : {"no image for", "no pixels for", "no sprite frame named", "no button frame"}) {
            EXPECT_EQ(line.message.find(missing), std::string::npos) << line.message;
        }
    }

    auto* map = static_cast<LevelsMapLayer*>(scene->getChildren().front());
    ASSERT_FALSE(map->getLevelButtons().empty());
    const engine::Node* button = map->getLevelButtons().front();
    ASSERT_TRUE(button);
    const engine::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    const float sx = canvas->width() / design.width;
    const float sy = canvas->height() / design.height;
    const int cx = static_cast<int>(centre.x * sx);
    const int cy = static_cast<int>((design.height - centre.y) * sy);
    ASSERT_TRUE(cx > 0 && cx < canvas->width() && cy > 0 && cy < canvas->height()) << cx << "," << cy;
    // The badge is coloured and its rim lies well outside this box: white in it is the digit's fill.
    const int reach = static_cast<int>(button->getBoundingBox().size.width * sx / 6.f);
    int white = 0;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const SDL_Color p = canvas->pixel(x, y);
            if (p.r > 225 && p.g > 225 && p.b > 225) ++white;
        }
    }
    EXPECT_GT(white, reach * reach / 4) << "no digit at level 1's button, box of " << 2 * reach + 1 << " px";
}

}  // namespace
