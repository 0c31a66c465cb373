/*
 * Checks sprites and the nodes built on them: sizes and texture rects, fallbacks for missing
 * images, frame swaps by hand and by animation, batching, colour layers and progress timers. The
 * shared fixture writes a real 48 x 40 image, bubble.png, before each test, so the sizes can be
 * compared with known numbers. Where time matters, a test runs a scene and moves it on with the
 * inherited runner. Where a complaint is expected, a LogCapture is opened before the call that
 * should log it.
 */
#include <gtest/gtest.h>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TextureCache.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TestImages;

class SpriteTest : public engine::testing::AssetsTest {
protected:
    // The image is written through the inherited assets member, so the base set-up has to come
    // first. Width and height differ, so a check would fail if the two were swapped.
    void SetUp() override {
        AssetsTest::SetUp();
        TestImages::write(assets.file("bubble.png"), TestImages::png(48, 40));
    }
};

TEST_F(SpriteTest, ContentSizeFromTheImageOrTheRect) {
    // The sprites are created while this table is built, and a null one is stopped by the
    // assertion in the loop before it is used. With a rect, the content size is the rect's 10 x 12
    // and not the image's 48 x 40.
    const struct {
        const char* what;
        Sprite* sprite;
        Size size;
        Rect rect;
    } cases[] = {
        {"file", Sprite::create("bubble.png"), Size(48, 40), Rect(0, 0, 48, 40)},
        {"file and rect", Sprite::create("bubble.png", Rect(8, 4, 10, 12)), Size(10, 12), Rect(8, 4, 10, 12)},
        {"texture", Sprite::createWithTexture(TextureCache::getInstance()->addImage("bubble.png")), Size(48, 40),
         Rect(0, 0, 48, 40)},
        {"empty", Sprite::create(), Size(), Rect()},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.what;
        EXPECT_EQ(c.sprite->getContentSize(), c.size) << c.what;
        EXPECT_EQ(c.sprite->getTextureRect(), c.rect) << c.what;
        EXPECT_EQ(c.sprite->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.what;
    }
}

TEST_F(SpriteTest, MissingFileGivesTheStubNeverNull) {
    LogCapture logs;
    // A name without a file still gives a usable sprite, sized by the 64 x 64 stub texture, and
    // the log names the file.
    Sprite* missing = Sprite::create("missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(64, 64));
    EXPECT_TRUE(logs.contains("missing.png"));

    // An empty name gives a sprite with no texture at all, not even the stub, while a null texture
    // or frame below gives no sprite.
    Sprite* unnamed = Sprite::create("");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->getTexture(), nullptr);
    EXPECT_TRUE(logs.contains("empty file name"));

    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, TextureRectFrameFlipAndBlend) {
    Sprite* sprite = Sprite::create();
    sprite->setTexture("bubble.png");
    EXPECT_EQ(sprite->getContentSize(), Size(48, 40));
    sprite->setTextureRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 4));

    // A frame describing the current texture and rect, for frame animations to come back to.
    SpriteFrame* shown = sprite->getSpriteFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), sprite->getTexture());
    EXPECT_EQ(shown->getRect(), Rect(1, 2, 3, 4));
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));

    // The new rect differs in size from the current 3 x 4, so the swap must show in the content
    // size as well as in the frame pointer.
    RefPtr<SpriteFrame> other = SpriteFrame::create("bubble.png", Rect(0, 0, 20, 10));
    sprite->setDisplayFrame(other.get());
    EXPECT_EQ(sprite->getDisplayFrame(), other.get());
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    LogCapture logs;
    // The parameter type lets a texture through, so the wrong kind of object is only found at run
    // time: it is logged and the frame shown before stays.
    sprite->setDisplayFrame(Texture2D::create("not a frame", 1, 1));
    EXPECT_EQ(sprite->getDisplayFrame(), other.get());
    EXPECT_TRUE(logs.contains("only sprite frames"));

    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::alphaPremultiplied());
    sprite->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(sprite->getBlendFunc().src, BlendFunc::kSrcAlpha);
    EXPECT_EQ(sprite->getBlendFunc().dst, BlendFunc::kOne);
}

TEST_F(SpriteTest, FrameAnimationShowsEachFrameAndRestoresTheFirst) {
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    Sprite* sprite = Sprite::create("bubble.png");
    scene->addChild(sprite);
    // Taken before the animation starts, because this is the frame that has to come back. The
    // RefPtr keeps it alive over the steps in between, so the pointer comparison at the end stays
    // meaningful.
    RefPtr<SpriteFrame> original = sprite->getSpriteFrame();
    SpriteFrame* pop1 = SpriteFrame::create("bubble.png", Rect(0, 0, 10, 10));
    SpriteFrame* pop2 = SpriteFrame::create("bubble.png", Rect(10, 0, 12, 12));
    // Two frames of 0.1 s make 0.2 s, played once, and the last argument asks for the earlier
    // frame back. The first step shows pop1, 0.1 s later pop2 is up, and another 0.2 s runs past
    // the end, so the 48 x 40 original returns.
    sprite->runAction(Animate::create(Animation::create({pop1, pop2}, 0.1f, 1, true)));
    runner.step();
    EXPECT_EQ(sprite->getSpriteFrame(), pop1);
    runner.advance(0.1f);
    EXPECT_EQ(sprite->getSpriteFrame(), pop2);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
    runner.advance(0.2f);
    EXPECT_EQ(sprite->getSpriteFrame(), original.get());
    EXPECT_EQ(sprite->getContentSize(), Size(48, 40));
}

TEST_F(SpriteTest, BatchTakesOnlySpritesOfItsTexture) {
    SpriteBatchNode* batch = SpriteBatchNode::create("bubble.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    batch->addChild(Sprite::create("bubble.png"));
    batch->addChild(Sprite::create("bubble.png", Rect(0, 0, 4, 4)), 2, 7);
    LogCapture logs;
    // This sprite is refused because its texture is not the batch's, and the plain node after it
    // because it is no sprite. Each has its own message, and the count stays at the 2 children
    // accepted before.
    batch->addChild(Sprite::create("other.png"));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(batch->getChildByTag(7)->getLocalZOrder(), 2);
    EXPECT_TRUE(logs.contains("refused by the batch"));
    EXPECT_TRUE(logs.contains("takes only sprites"));
}

TEST_F(SpriteTest, LayerColorTakesColourOpacityAndSize) {
    // A LayerColor made without a size takes it from the view, here 320 x 480, so the view must be
    // set before the layer is created.
    Director::getInstance()->setOpenGLView(GLView::create("t", Size(320, 480)));
    LayerColor* full = LayerColor::create(Color4B(0, 0, 0, 170));
    EXPECT_EQ(full->getContentSize(), Size(320, 480));
    EXPECT_EQ(full->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(full->getOpacity(), 170);
    LayerColor* band = LayerColor::create(Color4B(58, 58, 58, 255), 100, 50);
    EXPECT_EQ(band->getContentSize(), Size(100, 50));
    EXPECT_EQ(band->getColor(), Color3B(58, 58, 58));
    band->changeWidth(30);
    band->changeHeight(20);
    EXPECT_EQ(band->getContentSize(), Size(30, 20));
    // Without a colour the layer starts fully transparent.
    EXPECT_EQ(LayerColor::create()->getOpacity(), 0);
}

TEST_F(SpriteTest, ProgressTimerClampsItsPercentage) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bubble.png"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getContentSize(), Size(48, 40));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::Radial);
    // The percentage is set through the base type, as code that knows only a PercentageNode would
    // do it, so the clamp must hold there too.
    PercentageNode* percentage = timer;
    // Values outside 0 to 100 are pulled to the nearer limit: -5 is kept as 0 and 140 as 100.
    const struct {
        float given, kept;
    } cases[] = {{50.f, 50.f}, {-5.f, 0.f}, {140.f, 100.f}, {100.f, 100.f}};
    for (const auto& c : cases) {
        percentage->setPercentage(c.given);
        EXPECT_FLOAT_EQ(percentage->getPercentage(), c.kept) << c.given;
    }
    timer->setType(ProgressTimer::Type::Bar);
    // The midpoint is clamped for each axis on its own: y goes from 2 to 1, while x stays 0.
    timer->setMidpoint(Vec2(0.f, 2.f));
    timer->setBarChangeRate(Vec2(1.f, 0.f));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.f, 1.f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1.f, 0.f));
    // Opacity set on the timer is handed on to the sprite it shows.
    timer->setOpacity(100);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 100);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
