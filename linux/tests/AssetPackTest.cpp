// The drawn asset pack as the game reads it: the board's sheets hold a frame for every plain
// colour and form, and each shows the colour the game gives that bubble elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "BoardTest.h"
#include "BubbleColourCheck.h"
#include "EngineTest.h"
#include "LogCapture.h"
#include "app/SharedFiles.h"
#include "board/Ball.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "levels/catalogue/PuzzleElementNew_Level_00001.h"
#include "engine/DrawRecorder.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"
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
            expectBubbleColour(canvas->pixel(48, 20), color, 4);
        }
    }
}

// The boosts' pictures show what they are, over a grey ground: the bomb dark, the fireball a warm
// fire, a lit lantern's shine a glow that fades out before its edge (it blinks over the bar's
// other buttons, 2.5 times their width).
TEST_F(AssetPackTest, TheBoostPicturesShowABombAFireAndASoftShine) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetBubblesPlist()));
    auto canvas = engine::sdl::SdlCanvas::create(96, 96, engine::Size(96.f, 96.f));
    ASSERT_TRUE(canvas);
    canvas->renderer().install();
    const SDL_Color ground{128, 128, 128, 255};
    canvas->renderer().setClearColor(ground);
    const auto dark = [](const SDL_Color& c) { return c.r < 80 && c.g < 80 && c.b < 80; };
    const auto fiery = [](const SDL_Color& c) { return c.r > 200 && c.g > 60 && c.b < 120; };
    const auto isGround = [&](const SDL_Color& c) {
        return std::abs(c.r - ground.r) < 30 && std::abs(c.g - ground.g) < 30 && std::abs(c.b - ground.b) < 30;
    };
    struct Case {
        const char* name;
        const char* picture;
        bool frame;  // a frame of the bubble sheet, else a file
        std::function<bool(const SDL_Color&)> middle;
        std::function<bool(const SDL_Color&)> nearEdge;  // at 0.85 of the half width, left of the middle
    };
    const auto any = [](const SDL_Color&) { return true; };
    const Case cases[] = {
        {"the armed and the fired bomb", "bomb.png", true, dark, any},
        {"the lit bomb lantern", "bomb_full.png", false, dark, any},
        {"the armed fireball", "fireball.png", true, fiery, any},
        {"the fireball on sale", "fireball.png", false, fiery, any},
        {"the fireball's charge meter", "fireball_full.png", false, fiery, any},
        {"the lit fireball lantern's shine", "fireball_shine.png", false,
         [&](const SDL_Color& c) { return !isGround(c); }, isGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* sprite = c.frame ? engine::Sprite::createWithSpriteFrameName(c.picture) : engine::Sprite::create(c.picture);
        ASSERT_TRUE(sprite);
        sprite->setScale(96.f / sprite->getContentSize().width);
        sprite->setPosition(48.f, 48.f);
        engine::Node* root = engine::Node::create();
        root->addChild(sprite);
        engine::DrawRecorder().drawTree(root);
        const SDL_Color middle = canvas->pixel(48, 52);
        const SDL_Color edge = canvas->pixel(48 - static_cast<int>(0.85 * 48), 48);
        EXPECT_TRUE(c.middle(middle)) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        EXPECT_TRUE(c.nearEdge(edge)) << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
    }
}

// Each screen's own tests check the widgets it looks up; here every layout loads with all its pictures.
TEST_F(AssetPackTest, EveryLayoutOfThePackLoadsWithEveryPicture) {
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BUBBLES_BUILT_ASSETS)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        engine::testing::LogCapture log;
        engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromJsonFile(name);
        ASSERT_TRUE(root);
        EXPECT_FALSE(log.contains("layout '"));
        EXPECT_FALSE(log.contains("no image for"));
        ++layouts;
    }
    EXPECT_GE(layouts, 3);
}

}  // namespace

namespace {

// Level 1 filled on the test scene and drawn with the pack: every bubble of a plain colour shows
// that colour at its cell.
class LevelOnePictureTest : public BoardTest {};

TEST_F(LevelOnePictureTest, EveryPlainBubbleShowsItsColourAtItsCell) {
    // The pack's sheets in place of the fixture's stand-in frames.
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetBubblesPlist()));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GeSnowBubblesPlist()));
    engine::Texture2D* aura = engine::TextureCache::getInstance()->addImage(SharedFiles::getInstance()->GetBubbleAuraImage());
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(aura, engine::Rect(engine::Vec2(), aura->getContentSize())),
                           SharedFiles::getInstance()->GetBubbleAuraImage());
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    auto canvas = engine::sdl::SdlCanvas::create(static_cast<int>(design.width), static_cast<int>(design.height), design);
    ASSERT_TRUE(canvas);
    canvas->renderer().install();

    PuzzleElementNew_Level_00001 level;
    level.SetLevel(&scene());
    runner.step(2);

    int checked = 0;
    for (const auto& [row, columns] : scene().GetBubbles()) {
        for (const auto& [col, ball] : columns) {
            if (ball->GetColor() < ColorDarkBlue || ball->GetColor() > ColorRed) continue;
            SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(col));
            engine::Sprite* sprite = ball->GetSprite();
            ASSERT_TRUE(sprite->isVisible());
            // A point of the upper-right quarter: clear of the highlight and of a half bubble's darker half.
            const engine::Size size = sprite->getContentSize();
            const engine::Vec2 at = sprite->convertToWorldSpace(engine::Vec2(size.width * 0.75f, size.height * 0.7f));
            expectBubbleColour(canvas->pixel(static_cast<int>(at.x), static_cast<int>(design.height - 1.f - at.y)),
                               ball->GetColor(), 6);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
