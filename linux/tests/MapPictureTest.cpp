// The level map drawn with the asset pack by the software renderer at 720 x 1280, as a new player
// first sees it: every picture and frame it asks for is there, and level 1's button shows its number
// (the digits are drawn only when the atlas picture holds whole cells of the size the map asks for),
// and a frame of the map scrolled down its bands matches the picture kept of it (FrameMatch).
//
// BUBBLES_WRITE_FRAME=path writes the scrolled frame drawn to that file, to keep a new reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "FrameMatch.h"
#include "GameTest.h"
#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/ui/ScrollView.h"
#include "scenes/frontend/LevelsMapLayer.h"

namespace {

constexpr const char* kScrolledFrame = BUBBLES_SOURCE_DIR "/linux/tests/pictures/map-scrolled-frame.png";

class MapPictureTest : public GameTest {
protected:
    // The map of a new player, drawn on a 720 x 1280 canvas.
    LevelsMapLayer* openMap() {
        engine::SpriteFrameCache::resetInstance();
        engine::TextureCache::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
        canvas = engine::sdl::SdlCanvas::create(720, 1280, engine::Director::getInstance()->getWinSize());
        if (!canvas) return nullptr;
        canvas->renderer().install();
        LevelsMapLayer::PreloadCache();
        engine::Scene* scene = LevelsMapLayer::createScene({});
        scene->setScene();
        engine::Director::getInstance()->runWithScene(scene);
        runner.step(2);
        return static_cast<LevelsMapLayer*>(scene->getChildren().front());
    }
    void TearDown() override {
        GameTest::TearDown();
        canvas.reset();
    }

    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
};

TEST_F(MapPictureTest, LevelOnesButtonShowsItsNumber) {
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    engine::testing::LogCapture log;
    LevelsMapLayer* map = openMap();
    ASSERT_TRUE(map);
    for (const engine::LogLine& line : log.lines()) {
        for (const char* missing : {"no image for", "no pixels for", "no sprite frame named", "no button frame"}) {
            EXPECT_EQ(line.message.find(missing), std::string::npos) << line.message;
        }
    }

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

TEST_F(MapPictureTest, AScrolledMapFrameMatchesTheKeptPicture) {
    LevelsMapLayer* map = openMap();
    ASSERT_TRUE(map);
    // Two screens down the bands, a few frames into the scroll, as a player's swipe leaves it.
    engine::ui::ScrollView* view = map->getScrollView();
    for (int frame = 1; frame <= 4; ++frame) {
        view->setContentOffset(engine::Vec2(0.f, -640.f * static_cast<float>(frame)));
        runner.step();
    }
    if (const char* out = std::getenv("BUBBLES_WRITE_FRAME")) {
        ASSERT_TRUE(canvas->savePng(out));
        GTEST_SKIP() << "wrote " << out;
    }
    const FrameMatch match = FrameMatch::of(*canvas, kScrolledFrame);
    ASSERT_TRUE(match.loaded) << kScrolledFrame << " is not a picture of the canvas's size";
    EXPECT_LE(match.wide, match.pixels / 200) << "more than 0.5 % of the pixels are far off (worst " << match.worst << ")";
    EXPECT_LE(match.mean, 1.5) << "the frame as a whole has drifted (worst " << match.worst << ", " << match.wide
                               << " far off)";
}

}  // namespace
