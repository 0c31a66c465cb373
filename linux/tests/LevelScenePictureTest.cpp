// Level 1's playing scene drawn with the asset pack by the software renderer at 720 x 1280: each
// bubble of the board shows its colour at the centre of its cell. The picture is kept in the build
// folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include <SDL_image.h>

#include <cmath>

#include "BubbleColourCheck.h"
#include "PackSceneTest.h"
#include "LogCapture.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "board/ArcadeBubblesMode.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "engine/Armature.h"
#include "engine/Bone.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"

namespace {

class LevelScenePictureTest : public PackSceneTest {
protected:
    // The canvas pixel under a point of the design (y up).
    SDL_Color pixelAt(const engine::Vec2& point) const {
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        const float sx = canvas->width() / design.width;
        const float sy = canvas->height() / design.height;
        return canvas->pixel(static_cast<int>(point.x * sx), static_cast<int>((design.height - point.y) * sy));
    }

    // The strip along the top of the screen, over the board's upper edge.
    engine::Node* topStrip() const {
        for (engine::Node* child : scene->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            const std::string path = sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
            if (path.size() >= kStrip.size() && path.compare(path.size() - kStrip.size(), kStrip.size(), kStrip) == 0) {
                return sprite;
            }
        }
        ADD_FAILURE() << "no " << kStrip;
        return scene;
    }

    static inline const std::string kStrip = "barline_bg.png";
};

// The way a sprite's picture points on the screen, read from its file: from the middle of the picture
// to the middle of its opaque pixels (an arrow's head holds more of them than its shaft), through the
// sprite's flips and its transform to the screen. Zero when the picture cannot be read.
engine::Vec2 drawnPointing(engine::Sprite* sprite) {
    SDL_Surface* loaded = IMG_Load(sprite->getTexture()->getPath().c_str());
    if (!loaded) return engine::Vec2(0.f, 0.f);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    double sx = 0., sy = 0.;
    long count = 0;
    for (int y = 0; y < image->h; ++y) {
        const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            if (row[4 * x + 3] < 128) continue;
            sx += x + 0.5;
            sy += y + 0.5;
            ++count;
        }
    }
    const double w = image->w, h = image->h;
    SDL_FreeSurface(image);
    if (count == 0) return engine::Vec2(0.f, 0.f);
    // Picture rows run down, the node's y up.
    double dx = sx / count - w / 2, dy = -(sy / count - h / 2);
    if (sprite->isFlippedX()) dx = -dx;
    if (sprite->isFlippedY()) dy = -dy;
    const engine::Size size = sprite->getContentSize();
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    const engine::Vec2 head(middle.x + static_cast<float>(dx * size.width / w),
                            middle.y + static_cast<float>(dy * size.height / h));
    return sprite->convertToWorldSpace(head) - sprite->convertToWorldSpace(middle);
}

// How near two directions are: 1 the same way, -1 opposite.
float alignment(const engine::Vec2& a, const engine::Vec2& b) {
    const float lengths = a.length() * b.length();
    return lengths > 0.f ? (a.x * b.x + a.y * b.y) / lengths : -1.f;
}

TEST_F(LevelScenePictureTest, LevelOneShowsEachBubbleInItsColourAtItsCell) {
    engine::testing::LogCapture log;
    // Frames nobody looks at are not drawn while the entry scroll and the goal popup run.
    canvas->renderer().setFramePassesEnabled(false);
    open(1);
    ASSERT_TRUE(waitForInput());
    canvas->renderer().setFramePassesEnabled(true);
    runner.step();
    EXPECT_TRUE(canvas->savePng(BUBBLES_LEVEL_SCENE_PNG));
    // Every picture and sheet frame the scene asks for is in the pack.
    for (const engine::LogLine& line : log.lines()) {
        for (const char* missing : {"no image for", "no pixels for", "no sprite frame named", "no sprite frame '"}) {
            EXPECT_EQ(line.message.find(missing), std::string::npos) << line.message;
        }
    }

    // The board has scrolled so that its lowest rows are in reach: rows above the screen or under
    // the strip along its top are not seen.
    const float seenTop = topStrip()->getBoundingBox().getMinY();
    const float radius = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / 2);
    const BubblesNode* board = scene->GetBubblesNode();
    int checked = 0;
    for (const auto& [row, columns] : scene->GetBubbles()) {
        for (const auto& [col, ball] : columns) {
            if (ball->GetColor() < ColorDarkBlue || ball->GetColor() > ColorRed) continue;
            const engine::Vec2 centre = board->convertToWorldSpace(scene->GetBallPosAt(row, col));
            if (centre.y + radius > seenTop) continue;
            SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(col));
            expectBubbleColour(pixelAt(centre), ball->GetColor(), 8);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// The banner that opens the bonus shots shows each of its pictures from the pack, over the board.
TEST_F(LevelScenePictureTest, TheMagicTimeBannerShowsItsPictures) {
    engine::testing::LogCapture log;
    canvas->renderer().setFramePassesEnabled(false);
    open(1);
    ASSERT_TRUE(waitForInput());
    engine::Armature* banner = scene->GetMagicTimeArmature();
    ASSERT_TRUE(banner);
    canvas->renderer().setFramePassesEnabled(true);
    runner.step();
    const engine::Vec2 centre = banner->getParent()->convertToWorldSpace(banner->getPosition());
    const SDL_Color before = pixelAt(centre);
    scene->DrawMagicTime();
    // Half-way through: every piece has come in and none has left yet.
    for (int i = 0; i < 60; ++i) runner.step();
    EXPECT_FALSE(log.contains("no sprite frame '"));
    for (engine::Bone* bone : banner->getBones()) {
        SCOPED_TRACE(bone->getName());
        const engine::Node* shown = bone->getDisplayNode();
        ASSERT_TRUE(shown);
        EXPECT_GT(shown->getContentSize().width, 0.f);
        EXPECT_GT(shown->getContentSize().height, 0.f);
    }
    const SDL_Color during = pixelAt(centre);
    EXPECT_TRUE(canvas->savePng(std::string(BUBBLES_LEVEL_SCENE_PNG) + ".magic-time.png"));
    EXPECT_NE(std::tie(before.r, before.g, before.b), std::tie(during.r, during.g, during.b));
    // Once played, it goes.
    runner.advance(5.f);
    EXPECT_FALSE(banner->isVisible());
}

// The aim dots are drawn in the colour of the bubble to be fired, light cyan for the bomb: the dot
// picture leaves the tint as it is.
TEST_F(LevelScenePictureTest, AimDotsAreDrawnInTheColourOfTheShot) {
    canvas->renderer().setFramePassesEnabled(false);
    open(1);
    ASSERT_TRUE(waitForInput());
    canvas->renderer().setFramePassesEnabled(true);
    struct Case {
        const char* name;
        int colour;  // of the bubble in the cannon; 0 with the bomb armed
    };
    const Case cases[] = {{"dark blue", ColorDarkBlue}, {"light blue", ColorLightBlue}, {"pink", ColorPink},
                          {"yellow", ColorYellow},      {"green", ColorGreen},          {"red", ColorRed},
                          {"bomb", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode().SetCurrentBoost(c.colour == 0 ? BoostBomb : BoostNone);
        if (c.colour != 0) scene->GetMyBall()->SetColor(c.colour);
        scene->SetCannonRotation(0.f);
        runner.step();
        // A dot well past the cannon's bubble, over the empty middle of the screen.
        engine::Sprite* dot = scene->GetAimDots()[6];
        ASSERT_TRUE(dot->isVisible());
        const SDL_Color drawn = pixelAt(dot->getParent()->convertToWorldSpace(dot->getPosition()));
        if (c.colour != 0) {
            expectBubbleColour(drawn, c.colour, 12);
        } else {
            EXPECT_GT(drawn.g, 225);
            EXPECT_GT(drawn.b, 225);
            EXPECT_LT(drawn.r + 25, drawn.g);
        }
    }
    mode().SetCurrentBoost(BoostNone);
}

// Each hint arrow points at what it shows: a lantern's at its button once the lantern lights, the
// tutorial shop's at its buy button.
TEST_F(LevelScenePictureTest, HintArrowsPointAtTheirButtons) {
    open(1);
    ASSERT_TRUE(waitForInput());
    scene->BombLantern();
    scene->FireballLantern();
    scene->OpenTutorialPurchasePopup(BoostFireball);
    runner.advance(1.f);
    PurchaseBoostPopup* shop = scene->GetBoostPurchasePopup();
    ASSERT_TRUE(shop);
    struct Case {
        const char* name;
        engine::Sprite* arrow;
        engine::Node* button;
    };
    const Case cases[] = {
        {"bomb lantern", scene->GetArrow(BoostBomb), scene->GetBoostItems().at(BoostBomb).button},
        {"fireball lantern", scene->GetArrow(BoostFireball), scene->GetBoostItems().at(BoostFireball).button},
        {"tutorial shop", scene->GetPurchaseArrow(), shop->getChildByName("buy_btn")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.arrow && c.button);
        EXPECT_TRUE(c.arrow->isVisible());
        const engine::Size arrowSize = c.arrow->getContentSize();
        const engine::Size buttonSize = c.button->getContentSize();
        const engine::Vec2 from = c.arrow->convertToWorldSpace(engine::Vec2(arrowSize.width / 2, arrowSize.height / 2));
        const engine::Vec2 to = c.button->convertToWorldSpace(engine::Vec2(buttonSize.width / 2, buttonSize.height / 2));
        // Within 45 degrees of the way to the button.
        EXPECT_GT(alignment(drawnPointing(c.arrow), to - from), 0.7f);
    }
}

// An armed bomb sits in the cannon and flies as a bomb, and lands as the bubble of its colour; the next
// bubble's shadow leaves with the next bubble while the bomb waits and comes back with it.
TEST_F(LevelScenePictureTest, AnArmedBombShowsAndFliesAsABombAndLeavesNoShadowBehind) {
    open(1);
    ASSERT_TRUE(waitForInput());
    engine::SpriteFrame* bomb = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("bomb.png");
    ASSERT_TRUE(bomb);
    const auto showingBomb = [&] {
        int n = 0;
        for (const auto& [row, cols] : scene->GetBubbles()) {
            for (const auto& [col, ball] : cols) {
                n += ball && ball->GetSprite()->isVisible() && ball->GetSprite()->getSpriteFrame() == bomb ? 1 : 0;
            }
        }
        return n;
    };
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    engine::Sprite* shadow = scene->GetNextBallShadow();
    ASSERT_TRUE(shadow);
    const auto shadowWidth = [&] { return shadow->isVisible() ? shadow->getBoundingBox().size.width : 0.f; };
    const float fullShadow = shadowWidth();
    EXPECT_GT(fullShadow, D);

    ASSERT_TRUE(mode().setBomb(true));
    runner.advance(1.f);
    EXPECT_EQ(scene->GetBoostBall()->GetSprite()->getSpriteFrame(), bomb);
    EXPECT_LT(shadowWidth(), 0.1 * D);

    runner.touchDown(aimPoint(0.f));
    runner.step();
    runner.touchUp(aimPoint(0.f));
    runner.step();
    runner.step();
    EXPECT_EQ(showingBomb(), 1);
    runner.advance(4.f);
    EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
    EXPECT_EQ(showingBomb(), 0);
    EXPECT_NEAR(shadowWidth(), fullShadow, 0.01 * D);
}

}  // namespace
