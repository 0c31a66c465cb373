// Small scenes drawn off-screen by the software renderer, checked pixel by pixel. Images are
// written at test time: one colour each, so a pixel tells which picture covers it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AssetsTest.h"
#include "engine/Armature.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/BoneData.h"
#include "engine/DisplayData.h"
#include "engine/AutoreleasePool.h"
#include "engine/DrawRecorder.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrameCache.h"
#include "engine/LabelAtlas.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/TextureCache.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/ui/ScrollView.h"

namespace engine::sdl {
namespace {

// The side of the canvas in pixels and also its side in design points, so one point is one pixel
// and the tests can count areas directly.
constexpr int kSize = 64;

struct Rgb {
    int r, g, b;
};

// Each test builds nodes under root, calls draw() and reads the canvas back through at(),
// countNot() or ink(). Nodes go through the real recorder and renderer, so a failing pixel may
// come from layout, recording or drawing. Pictures are written to the test's asset folder by
// image() and then loaded by name, so image() has to run before the sprite that uses the name is
// created.
class SdlRendererTest : public engine::testing::AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        canvas = SdlCanvas::create(kSize, kSize, Size(kSize, kSize));
        ASSERT_TRUE(canvas);
        // Labels measure their lines through the installed renderer, so it has to be in place
        // before a test creates one.
        canvas->renderer().install();
        // A plain pointer that holds no reference of its own. A test that drains the autorelease
        // pool must keep root alive itself.
        root = Node::create();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp. A test may already have reset the canvas;
        // resetting an empty pointer again does nothing.
        canvas.reset();
        AssetsTest::TearDown();
    }

    // A w x h picture of one colour (straight alpha), or with its top half in `top`.
    std::string image(const std::string& name, int w, int h, Rgb color, uint8_t alpha = 255,
                      const Rgb* top = nullptr) {
        // RGBA32 names the byte order in memory, red first, whatever the machine's endianness.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // SDL_FillRect writes the mapped value without blending, so the alpha is stored as given
        // and the colour is not multiplied by it.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, alpha));
        if (top) {
            // SDL's y runs down, so row 0 is the picture's top. The half is rounded down: with an
            // odd height the middle row keeps `color`.
            SDL_Rect upper{0, 0, w, h / 2};
            SDL_FillRect(s, &upper, SDL_MapRGBA(s->format, top->r, top->g, top->b, alpha));
        }
        // EXPECT, not ASSERT, because a gtest ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_EQ(IMG_SavePNG(s, assets.file(name).c_str()), 0);
        SDL_FreeSurface(s);
        return name;
    }

    // Draws root directly, without a running scene, so no time passes between two calls. The
    // recorder lives for a single draw.
    void draw() {
        DrawRecorder recorder;
        recorder.drawTree(root);
    }

    // The pixel at design point (x, y), y up.
    Rgb at(int x, int y) const {
        // The canvas counts rows from the top, so y is mirrored: point y 0 reads row 63 and y 63
        // reads row 0.
        const SDL_Color c = canvas->pixel(x, kSize - 1 - y);
        return {c.r, c.g, c.b};
    }

    // Counts pixels in the half-open box x0..x1, y0..y1 that differ from the background in any
    // channel. The comparison is exact, without the slack expectNear allows, so the background
    // must be a colour that comes out unrounded. The box must stay within 0..kSize.
    int countNot(Rgb background, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb p = at(x, y);
                if (p.r != background.r || p.g != background.g || p.b != background.b) ++n;
            }
        }
        return n;
    }

    // The box of the pixels that differ from black, in design points (y up): x0, y0, x1, y1 inclusive.
    struct Ink {
        // Starts inside out, so the first inked pixel sets both corners. With nothing drawn it
        // stays that way: the middle is then (64 - 1) / 2 = 31.5, close to the canvas's centre,
        // while the width x1 + 1 - x0 is -64. A test that expects centred text therefore needs a
        // check of the width as well.
        int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
        // The middle of pixel indices, half a point below the middle of the area: pixels 10..19
        // give 14.5, though they cover 10..20. The tests' tolerance of 1.5 takes this in.
        float midX() const { return (x0 + x1) * 0.5f; }
        float midY() const { return (y0 + y1) * 0.5f; }
    };
    Ink ink() const {
        Ink box;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgb p = at(x, y);
                if (p.r == 0 && p.g == 0 && p.b == 0) continue;
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
            }
        }
        return box;
    }

    std::unique_ptr<SdlCanvas> canvas;
    Node* root = nullptr;
};

// Allows 3 levels per channel for rounding in blending and tinting. `where` names the spot in the
// failure message, since the line reported is the one in here.
void expectNear(Rgb actual, Rgb expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 3) << where;
    EXPECT_NEAR(actual.g, expected.g, 3) << where;
    EXPECT_NEAR(actual.b, expected.b, 3) << where;
}

TEST_F(SdlRendererTest, SpriteCoversItsBoxInItsColourAndNothingElse) {
    Sprite* sprite = Sprite::create(image("red.png", 20, 10, {255, 0, 0}));
    sprite->setPosition(20.f, 30.f);  // centre anchor: x 10..30, y 25..35
    root->addChild(sprite);
    draw();
    expectNear(at(11, 26), {255, 0, 0}, "inside, lower left");
    expectNear(at(28, 33), {255, 0, 0}, "inside, upper right");
    expectNear(at(8, 30), {0, 0, 0}, "left of it");
    expectNear(at(20, 37), {0, 0, 0}, "above it");
    expectNear(at(32, 30), {0, 0, 0}, "right of it");
    // 20 x 10 pixels. The points above sample the sides; the exact count also catches a stray or
    // missing row anywhere on the canvas.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, kSize, kSize), 200);
}

// Opaque pieces as wide as the canvas, one picture stacked twice (as the map's are), over a green
// picture: where they cover every row nothing under them shows, and a row they leave open shows it.
TEST_F(SdlRendererTest, OpaquePiecesThatCoverTheCanvasHideWhatIsUnderThemAndAnOpenRowShowsIt) {
    struct Case {
        const char* name;
        float upperPieceAt;  // the upper piece's bottom edge; the lower one covers rows 0..31
        int openRows;        // rows of green between them
    };
    const Case cases[] = {
        {"pieces that meet cover the canvas", 32.f, 0},
        {"pieces a row apart leave that row open", 33.f, 1},
    };
    // Both pieces load this one file, so they share a picture.
    const std::string piece = image("piece.png", kSize, 32, {200, 40, 40});
    const std::string under = image("under.png", kSize, kSize, {30, 220, 60});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas and root serve both cases; without this the first case's pieces would lie
        // under the second's and fill its open row.
        root->removeAllChildren();
        Sprite* green = Sprite::create(under);
        green->setAnchorPoint(Vec2(0.f, 0.f));
        root->addChild(green, 0);
        // The pieces have z order 1, above the green at 0 and below the small picture at 2. Placed
        // at 33, the upper piece covers rows 33..64, so row 32 stays open and its last row falls
        // off the canvas.
        for (const float bottom : {0.f, c.upperPieceAt}) {
            Sprite* p = Sprite::create(piece);
            p->setAnchorPoint(Vec2(0.f, 0.f));
            p->setPosition(0.f, bottom);
            root->addChild(p, 1);
        }
        Sprite* top = Sprite::create(image("top.png", 8, 8, {20, 20, 240}));
        top->setPosition(40.f, 50.f);
        root->addChild(top, 2);
        draw();
        // The 8 x 8 picture on top accounts for 64 pixels and each open row for another 64: 64 in
        // the first case, 128 in the second.
        EXPECT_EQ(countNot({200, 40, 40}, 0, 0, kSize, kSize), 64 + c.openRows * kSize);
        // Looks at row 32 alone. The row's width less its pixels that are not green is the number
        // of green ones: 0 when the pieces meet, 64 when they are a row apart.
        EXPECT_EQ(kSize - countNot({30, 220, 60}, 0, 32, kSize, 33), c.openRows * kSize);
        expectNear(at(40, 50), {20, 20, 240}, "the picture on top");
        expectNear(at(5, 5), {200, 40, 40}, "the lower piece");
        expectNear(at(5, 60), {200, 40, 40}, "the upper piece");
    }
}

TEST_F(SdlRendererTest, ColourTintsAndFlipYTurnsThePictureUpsideDown) {
    const Rgb green{0, 255, 0};
    Sprite* sprite = Sprite::create(image("two.png", 16, 16, {255, 255, 255}, 255, &green));
    sprite->setPosition(16.f, 16.f);
    sprite->setFlippedY(true);
    sprite->setColor(Color3B(255, 0, 255));
    root->addChild(sprite);
    draw();
    // Flipped: the green top half is at the bottom; magenta tint keeps no green, white becomes magenta.
    expectNear(at(16, 10), {0, 0, 0}, "green tinted magenta is black");
    // This is the point that proves the flip: unflipped, the upper half would be the green one and
    // come out black here. It also shows that the sprite was drawn at all, which the black point
    // below cannot tell from the background.
    expectNear(at(16, 20), {255, 0, 255}, "white tinted magenta");
}

TEST_F(SdlRendererTest, RotationByNinetyDegreesTurnsTheBoxClockwise) {
    const Rgb blue{0, 0, 255};
    // 20 wide, 10 high; top half blue, bottom half red.
    Sprite* sprite = Sprite::create(image("tall.png", 20, 10, {255, 0, 0}, 255, &blue));
    sprite->setPosition(32.f, 32.f);
    // Positive degrees turn clockwise. The box changes from x 22..42, y 27..37 to x 27..37, y
    // 22..42.
    sprite->setRotation(90.f);
    root->addChild(sprite);
    draw();
    // Turned clockwise: 10 wide, 20 high, its top (blue) now facing right.
    expectNear(at(35, 40), blue, "right half");
    expectNear(at(29, 24), {255, 0, 0}, "left half");
    // This point lies inside the unturned box, so a rotation that is ignored shows here. A turn
    // the other way would swap the two colours above.
    expectNear(at(39, 32), {0, 0, 0}, "beyond the turned width");
    expectNear(at(32, 44), {0, 0, 0}, "beyond the turned height");
}

TEST_F(SdlRendererTest, OpacityMixesWithTheBackgroundAndAdditiveAdds) {
    LayerColor* background = LayerColor::create(Color4B(0, 0, 200, 255), kSize, kSize);
    root->addChild(background);
    Sprite* half = Sprite::create(image("red.png", 10, 10, {255, 0, 0}));
    half->setPosition(10.f, 10.f);
    half->setOpacity(128);
    root->addChild(half);
    Sprite* added = Sprite::create(image("green.png", 10, 10, {0, 255, 0}));
    added->setPosition(40.f, 40.f);
    added->setBlendFunc(BlendFunc::additive());
    root->addChild(added);
    draw();
    // Opacity 128 of 255 is about 0.502: red 255 x 0.502 = 128, and blue 200 x 0.498 = 100.
    expectNear(at(10, 10), {128, 0, 100}, "half red over blue");
    // The blue stays at its full 200. Ordinary blending of an opaque green would have replaced it
    // with 0.
    expectNear(at(40, 40), {0, 255, 200}, "green added to blue");
    expectNear(at(25, 25), {0, 0, 200}, "background");
}

TEST_F(SdlRendererTest, ChildBelowZeroIsDrawnUnderItsParentOthersOver) {
    Sprite* parent = Sprite::create(image("red.png", 20, 20, {255, 0, 0}));
    parent->setPosition(32.f, 32.f);
    root->addChild(parent);
    Sprite* under = Sprite::create(image("green.png", 20, 20, {0, 255, 0}));
    // Measured from the parent's lower-left corner at (22, 22): the centre lands at (27, 32) and
    // the child spans x 17..37.
    under->setPosition(5.f, 10.f);  // parent space: centred on the parent's lower-left quarter
    parent->addChild(under, -1);
    Sprite* over = Sprite::create(image("blue.png", 20, 20, {0, 0, 255}));
    // The centre lands at (37, 32), so this child spans x 27..47.
    over->setPosition(15.f, 10.f);
    parent->addChild(over, 1);
    draw();
    // The parent spans 22..42; its child below zero shows only outside it.
    expectNear(at(18, 30), {0, 255, 0}, "under child outside the parent");
    expectNear(at(24, 30), {255, 0, 0}, "parent over the under child");
    // All three pictures overlap at this point, so the colour tells the whole order.
    expectNear(at(34, 30), {0, 0, 255}, "over child on top of the parent");
}

TEST_F(SdlRendererTest, ScrollViewClipsItsContentToItsBox) {
    ui::ScrollView* view = ui::ScrollView::create();
    ASSERT_TRUE(view);
    view->setAnchorPoint(Vec2(0.f, 0.f));
    view->setContentSize(Size(20.f, 20.f));
    view->setPosition(Vec2(10.f, 10.f));
    root->addChild(view);
    Sprite* big = Sprite::create(image("red.png", 60, 60, {255, 0, 0}));
    // Centred at (20, 20) on the canvas, the picture spans -10..50 on both axes and overflows the
    // view on every side.
    big->setPosition(10.f, 10.f);
    view->getContainer()->addChild(big);
    draw();
    // 20 x 20, the view's box: the content fills it and nothing outside it is painted.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, kSize, kSize), 400);
    expectNear(at(12, 12), {255, 0, 0}, "inside the view");
    // The picture itself reaches this point and the one below; the clip is what keeps them black.
    expectNear(at(35, 15), {0, 0, 0}, "beyond the view's right side");
    expectNear(at(15, 35), {0, 0, 0}, "above the view");
}

TEST_F(SdlRendererTest, LabelsLeaveTextPixelsWhereTheirTextIs) {
    // Atlas: cells of 8 x 8 for '0'..'3'; '1' white, the others transparent.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    // The second cell, which stands for '1' when the atlas starts at '0'.
    SDL_Rect one{8, 0, 8, 8};
    SDL_FillRect(s, &one, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, assets.file("digits.png").c_str()), 0);
    SDL_FreeSurface(s);
    // Three cells side by side, x 0..24: one transparent, then two white.
    LabelAtlas* atlas = LabelAtlas::create("011", "digits.png", 8, 8, '0');
    ASSERT_TRUE(atlas);
    atlas->setPosition(0.f, 0.f);
    atlas->setAnchorPoint(Vec2(0.f, 0.f));
    root->addChild(atlas);
    // A font file the folder lacks: DejaVu stands in.
    Label* label = Label::createWithTTF("Hi", "fonts/missing.ttf", 20);
    ASSERT_TRUE(label);
    label->setPosition(32.f, 48.f);
    root->addChild(label);
    draw();
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, 8, 8), 0) << "the transparent '0'";
    EXPECT_EQ(countNot({0, 0, 0}, 8, 0, 24, 8), 128) << "two white '1's";
    // A loose floor, because the exact pixels depend on the glyph shapes and their smoothing.
    EXPECT_GT(countNot({0, 0, 0}, 20, 36, 44, 60), 20) << "TrueType text";
    // The band between the two labels stays empty, so neither spills out of its place.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 10, kSize, 34), 0);
}

TEST_F(SdlRendererTest, ALineIsDrawnWhereItsAlignmentPutsItInItsBox) {
    // "HH" at 12 points in a box of 60 x 60 at (2, 2); a line is 14.4 high. Glyphs keep a point or
    // two of bearing from the edge their line starts at.
    const float width = Label::measureLine("", 12.f, "HH");
    // Stops the test if the measurer yields next to nothing, as the expected positions below are
    // worked out from this width.
    ASSERT_GT(width, 10.f);
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        float midX, midY;
    } cases[] = {
        {TextHAlignment::Center, TextVAlignment::Center, 32.f, 32.f},
        {TextHAlignment::Left, TextVAlignment::Top, 2.f + width / 2.f, 62.f - 7.2f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 62.f - width / 2.f, 2.f + 7.2f},
    };
    // The box spans 2..62 on both axes. Centred text has its middle at 32; text at an edge has it
    // half a line's width or height (7.2) inside that edge.
    for (const auto& c : cases) {
        root->removeAllChildren();
        Label* label = Label::createWithTTF("HH", "", 12.f, Size(60, 60), c.h, c.v);
        ASSERT_TRUE(label);
        label->setAnchorPoint(Vec2(0.f, 0.f));
        label->setPosition(2.f, 2.f);
        root->addChild(label);
        draw();
        const Ink drawn = ink();
        EXPECT_NEAR(drawn.midX(), c.midX, 1.5f) << static_cast<int>(c.h);
        EXPECT_NEAR(drawn.midY(), c.midY, 1.5f) << static_cast<int>(c.v);
        // Also fails when nothing was drawn, which the middles alone would not show for the
        // centred case.
        EXPECT_NEAR(drawn.x1 + 1 - drawn.x0, width, 3.f) << "the measure is the width drawn";
    }
}

TEST_F(SdlRendererTest, ALabelSizedByItsTextIsCentredOnItsPosition) {
    // Narrow letters, far narrower than an estimate per character: the box is what is drawn, so
    // the text sits on its anchor whatever its alignment.
    for (const TextHAlignment h : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        root->removeAllChildren();
        // An empty Size gives no box, so the label takes its size from the text and the alignment
        // has no spare width to move it in.
        Label* label = Label::createWithTTF("iiil", "fonts/missing.ttf", 16.f, Size(), h);
        ASSERT_TRUE(label);
        label->setPosition(32.f, 32.f);
        root->addChild(label);
        draw();
        const Ink drawn = ink();
        EXPECT_NEAR(drawn.midX(), 32.f, 1.5f) << static_cast<int>(h);
        // Ties the label's reported size to the pixels drawn. The 3 points leave room for the
        // bearings at both ends.
        EXPECT_NEAR(label->getContentSize().width, drawn.x1 + 1 - drawn.x0, 3.f) << static_cast<int>(h);
    }
}

TEST_F(SdlRendererTest, LinesBreakWhereTheDrawnTextFillsTheBox) {
    // The width is fixed at 40 and a height of 0 leaves the number of lines open.
    Label* label = Label::createWithTTF("ii WW ii WW ii iiii", "", 12.f, Size(40, 0));
    ASSERT_TRUE(label);
    const auto& lines = label->getLines();
    // With a single line the loop would never reach the check on where lines break.
    ASSERT_GT(lines.size(), 1u);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_LE(Label::measureLine("", 12.f, lines[k]), 40.f) << lines[k];
        // The last line has no following word to test against.
        if (k + 1 == lines.size()) break;
        // The first word of the next line. When that line is one word, find returns npos and
        // substr takes all of it.
        const std::string next = lines[k + 1].substr(0, lines[k + 1].find(' '));
        // Together with the check above this pins the break exactly: the line fits, and one word
        // more would not, so no line was broken early.
        EXPECT_GT(Label::measureLine("", 12.f, lines[k] + " " + next), 40.f) << lines[k] << " + " << next;
    }
    // Dropped here instead of in TearDown, so that the effect on Label can be seen.
    canvas.reset();
    EXPECT_FALSE(Label::hasLineMeasurer()) << "the measurer leaves with its renderer";
}

TEST_F(SdlRendererTest, BarProgressShowsItsShareAndRenderTargetsKeepWhatWasDrawn) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(image("red.png", 20, 10, {255, 0, 0})));
    ASSERT_TRUE(bar);
    bar->setType(ProgressTimer::Type::Bar);
    // The bar grows from its left edge, and the change rate of (1, 0) varies its width while the
    // height stays full: 25 percent of 20 x 10 is 5 x 10.
    bar->setMidpoint(Vec2(0.f, 0.5f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setPercentage(25.f);
    bar->setAnchorPoint(Vec2(0.f, 0.f));
    root->addChild(bar);

    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_TRUE(target);
    Sprite* green = Sprite::create(image("green.png", 8, 8, {0, 255, 0}));
    green->setPosition(4.f, 4.f);  // lower-left quarter of the target
    target->beginWithClear(0.f, 0.f, 1.f, 1.f);
    // Drawing into the target belongs between beginWithClear and end.
    target->visitInto(green);
    target->end();
    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    shown->setPosition(48.f, 48.f);  // 40..56
    root->addChild(shown);
    draw();
    // The counted box ends at x 30 and y 12, clear of the shown target at 40..56.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, 30, 12), 50) << "a quarter of 20 x 10";
    expectNear(at(2, 5), {255, 0, 0}, "the shown share starts at the midpoint");
    // Point (3, 3) of the target. Were the target shown upside down, its blue would be here and
    // the green at the top.
    expectNear(at(43, 43), {0, 255, 0}, "what was drawn into the target");
    expectNear(at(52, 52), {0, 0, 255}, "the target's clear colour");
}

TEST_F(SdlRendererTest, ArmatureBonesPlaceTheirDisplaysThroughTheirTransforms) {
    const Rgb blue{0, 0, 255};
    // 20 wide, 10 high; top half blue, bottom half red; shown by one bone turned a quarter clockwise.
    image("arm.png", 20, 10, {255, 0, 0}, 255, &blue);
    // The bone's display refers to the frame by this name, so it is registered before the armature
    // is built.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create("arm.png", Rect(0, 0, 20, 10)), "arm.png");
    const float quarter = 1.5707963f;
    BoneData* bone = BoneData::create();
    bone->name = "arm";
    // An offset of (10, 0), two angles and a scale of 1 each way. The angles are equal and
    // opposite, which makes a pure turn; unequal ones would slant the picture.
    bone->transform = {10.f, 0.f, quarter, -quarter, 1.f, 1.f};
    bone->addDisplayData(DisplayData::create(DisplayType::Sprite, "arm.png"));
    ArmatureData* data = ArmatureData::create();
    data->addBoneData(bone);
    // Has to come before Armature::create, which looks the data up by this name.
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureData("Arm", data));
    Armature* armature = Armature::create("Arm");
    ASSERT_TRUE(armature);
    armature->setPosition(Vec2(22.f, 32.f));  // the bone's origin lands at (32, 32)
    root->addChild(armature);
    draw();
    expectNear(at(35, 40), blue, "right half");
    expectNear(at(29, 24), {255, 0, 0}, "left half");
    expectNear(at(39, 32), {0, 0, 0}, "beyond the turned width");
    // A turn keeps the area of 20 x 10; a slant or a scale would change the count or miss the
    // points above.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, kSize, kSize), 200);
}

TEST_F(SdlRendererTest, ARenderTargetsPixelsGoWithItsLastHolder) {
    RefPtr<Node> keepRoot(root);  // the pool is drained below
    RefPtr<RenderTexture> target(RenderTexture::create(8, 8));
    ASSERT_TRUE(target);
    target->beginWithClear(1.f, 0.f, 0.f, 1.f);
    // Nothing is drawn between begin and end, so the target holds just its clear colour.
    target->end();
    RefPtr<Sprite> shown(Sprite::createWithTexture(target->getTexture()));
    shown->setPosition(4.f, 4.f);
    root->addChild(shown.get());
    draw();
    expectNear(at(4, 4), {255, 0, 0}, "the target's pixels");
    // Taken after a draw, when the target's texture is in use and counted.
    const size_t held = canvas->renderer().getTextureCount();
    draw();
    EXPECT_EQ(canvas->renderer().getTextureCount(), held) << "still shown";
    // Each holder has to go: the parent's reference, the two RefPtrs, and then those the
    // autorelease pool still has from the create calls. While one remains, the texture may not be
    // given up.
    root->removeChild(shown.get());
    shown = nullptr;
    target = nullptr;
    AutoreleasePool::getInstance().drain();
    // The count is read after one more draw without the sprite, and must have fallen by exactly
    // one.
    draw();
    EXPECT_EQ(canvas->renderer().getTextureCount(), held - 1);
}

TEST_F(SdlRendererTest, RadialProgressSweepsClockwiseFromTwelveOClock) {
    ProgressTimer* dial = ProgressTimer::create(Sprite::create(image("red.png", 40, 40, {255, 0, 0})));
    ASSERT_TRUE(dial);
    dial->setPercentage(25.f);  // the upper-right quarter
    dial->setPosition(32.f, 32.f);
    dial->setAnchorPoint(Vec2(0.5f, 0.5f));
    root->addChild(dial);
    draw();
    // A quarter of 40 x 40. No type is set, so this also covers the default sweep.
    EXPECT_EQ(countNot({0, 0, 0}, 12, 12, 52, 52), 400);
    expectNear(at(42, 42), {255, 0, 0}, "upper right");
    // A sweep the other way round would fill this quarter.
    expectNear(at(22, 42), {0, 0, 0}, "upper left");
    expectNear(at(42, 22), {0, 0, 0}, "lower right");
}

TEST_F(SdlRendererTest, ParticlesAndAStreakLeaveTheirColourWhereTheyAre) {
    // Particles and streaks draw from the walk of a running scene: their state moves with frames.
    Scene* scene = Scene::create();
    // A single particle, so that the pixels it covers can be counted exactly.
    ParticleSystemQuad* sparks = ParticleSystemQuad::createWithTotalParticles(1);
    ASSERT_TRUE(sparks);
    sparks->setDuration(ParticleSystem::kDurationInfinity);
    sparks->setEmissionRate(100.f);
    // Ten seconds outlast the few frames stepped here. Equal start and end sizes and colours keep
    // the particle the same at any age.
    sparks->setLife(10.f);
    sparks->setStartSize(8.f);
    sparks->setEndSize(8.f);
    sparks->setStartColor(Color4F(0.f, 1.f, 0.f, 1.f));
    sparks->setEndColor(Color4F(0.f, 1.f, 0.f, 1.f));
    sparks->setPosition(16.f, 48.f);
    scene->addChild(sparks);
    MotionStreak* streak = MotionStreak::create(1.f, 1.f, 6.f, Color3B(255, 0, 0), "");
    ASSERT_TRUE(streak);
    streak->setPosition(8.f, 16.f);
    scene->addChild(streak);
    Director::getInstance()->runWithScene(scene);
    // Runs frames with the streak at x 8, so it has a point there before it moves; the step after
    // the move adds the one at x 56, and the band between them crosses x 32.
    runner.step(2);
    streak->setPosition(56.f, 16.f);
    runner.step();
    expectNear(at(16, 48), {0, 255, 0}, "the spark, 8 points wide, at its emitter");
    // The upper half holds the spark alone: 8 x 8.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 32, kSize, kSize), 64);
    const Rgb band = at(32, 16);
    // Just a floor for red, as a streak dims with age; green must stay at 0.
    EXPECT_GT(band.r, 100) << "the streak's band between its points";
    EXPECT_EQ(band.g, 0);
    expectNear(at(32, 24), {0, 0, 0}, "beyond the stroke");
}

TEST_F(SdlRendererTest, ANineSlicedFrameKeepsItsCornersAtTheirSize) {
    // A 12 x 12 frame whose 4 x 4 corners are red and the rest blue, drawn at 40 x 24.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    for (const SDL_Rect corner : {SDL_Rect{0, 0, 4, 4}, SDL_Rect{8, 0, 4, 4}, SDL_Rect{0, 8, 4, 4}, SDL_Rect{8, 8, 4, 4}}) {
        SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, assets.file("frame.png").c_str()), 0);
    SDL_FreeSurface(s);
    // The rectangle is the middle part of the picture. It leaves 4 pixels on each side, the size
    // of the painted corners.
    Scale9Sprite* frame = Scale9Sprite::create("frame.png", Rect(4, 4, 4, 4));
    ASSERT_TRUE(frame);
    frame->setPreferredSize(Size(40, 24));
    frame->setAnchorPoint(Vec2(0.f, 0.f));
    frame->setPosition(10.f, 10.f);  // x 10..50, y 10..34
    root->addChild(frame);
    draw();
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, kSize, kSize), 40 * 24) << "the frame covers its size";
    // Stretched, each corner would be 13 x 8. The software renderer may give a corner's inner row or
    // column, on the seam, its neighbour's texel.
    const int red = countNot({0, 0, 255}, 10, 10, 50, 34);
    // Four corners of at least 3 x 3 pixels, for one lost row and column each. Stretched corners
    // would give about 4 x 13 x 8 = 416.
    EXPECT_GE(red, 4 * 3 * 3) << "the four corners are red, each 4 x 4";
    EXPECT_LE(red, 4 * 4 * 4) << "the four corners are red, each 4 x 4";
    expectNear(at(11, 11), {255, 0, 0}, "the lower left corner");
    expectNear(at(48, 32), {255, 0, 0}, "the upper right corner");
    // 5 points in from the left edge: past a corner kept at 4, but still red in a stretched one.
    expectNear(at(15, 11), {0, 0, 255}, "the bottom edge beside the corner");
    expectNear(at(30, 22), {0, 0, 255}, "the middle");
    // At a place between pixels (a popup sliding in) the parts still meet without a gap.
    frame->setPosition(10.7f, 10.7f);
    frame->setPreferredSize(Size(39.6f, 23.6f));
    canvas->renderer().setKeepFramesEnabled(false);
    draw();
    // The frame spans 10.7..50.3 by 10.7..34.3. The pixels whose centres lie inside are 11..49
    // across and 11..33 up, 39 x 23, and each of them must be painted.
    EXPECT_EQ(countNot({0, 0, 0}, 11, 11, 50, 34), 39 * 23) << "no background shows between the parts";
}

TEST_F(SdlRendererTest, APictureMadeFromDownloadedBytesIsDrawnWithoutAFile) {
    // An ad's picture comes over the network: its texture is keyed by its address, not by a file.
    const std::string file = image("green.png", 10, 10, {0, 255, 0});
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(assets.file(file));
    // With the file gone, the picture can come from the bytes alone.
    std::remove(assets.file(file).c_str());
    RefPtr<Image> downloaded(new Image());
    // The new Image starts with one reference and the RefPtr adds its own; giving up the first
    // leaves the RefPtr as sole owner.
    downloaded->release();
    ASSERT_TRUE(downloaded->initWithImageData(bytes.data(), bytes.size()));
    // The string serves as the cache key. The pixels come from the Image passed in.
    Texture2D* texture = TextureCache::getInstance()->addImage(downloaded.get(), "https://ads.invalid/1.png");
    ASSERT_TRUE(texture);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(32.f, 32.f);  // x 27..37, y 27..37
    root->addChild(sprite);
    draw();
    expectNear(at(30, 30), {0, 255, 0}, "inside the picture");
    // 10 x 10, so the texture also took its size from the decoded bytes.
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, kSize, kSize), 100);
}

}  // namespace
}  // namespace engine::sdl
