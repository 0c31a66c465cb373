/*
 * Checks how a nine-part sprite cuts its picture and lays the parts out. The static slices
 * function is tested alone, with picture size, insets and drawn size as input; the file tests then
 * follow a real sprite through a preferred size and a change of texture. Drawn rectangles are in
 * points from the bottom left, source rectangles are fractions of the picture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssetsTest.h"
#include "TestImages.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"

namespace {

using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;

// Compares with a tolerance, because the fractions and stretched sizes are floats; the name tells
// which table row failed.
void expectRect(const Rect& actual, const Rect& expected, const char* what, const char* name) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4) << name << ": " << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4) << name << ": " << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4) << name << ": " << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4) << name << ": " << what;
}

// The parts come row by row from the bottom left; the first and the last are the outer corners.
TEST(Scale9SpriteTest, CornersKeepTheirSizeEdgesAndMiddleStretch) {
    // The insets give the middle part as x, y from the top, width and height. For a 40 x 40
    // picture with {5, 10, 20, 20}, the right column is 40 - 5 - 20 = 15 wide and the bottom row
    // 40 - 10 - 20 = 10 high. Drawn at 100 x 100, the top right corner therefore starts at (85,
    // 90), and its source is 15/40 = 0.375 by 10/40 = 0.25.
    struct Case {
        const char* name;
        Size picture;
        Rect insets;
        Size drawn;
        size_t parts;
        float pictureShown;  // the share of the picture drawn
        Scale9Sprite::Slice bottomLeft;
        Scale9Sprite::Slice topRight;
    };
    const float third = 1.f / 3.f;
    // Parts without a size are left out. At a drawn width of 10, two corners of 10 shrink to 5
    // each and the middle column goes, leaving 6 parts and two thirds of the picture. Insets that
    // run past a 20 x 20 picture from (15, 15) leave no right column or bottom row, hence 4 parts.
    const Case cases[] = {
        {"a frame grown both ways keeps its corners", {30, 30}, {10, 10, 10, 10}, {200, 120}, 9, 1.f,
         {{0, 0, 10, 10}, {0, 0, third, third}}, {{190, 110, 10, 10}, {2 * third, 2 * third, third, third}}},
        {"insets are counted from the picture's top-left", {40, 40}, {5, 10, 20, 20}, {100, 100}, 9, 1.f,
         {{0, 0, 5, 10}, {0, 0, 0.125f, 0.25f}}, {{85, 90, 15, 10}, {0.625f, 0.75f, 0.375f, 0.25f}}},
        {"a frame narrower than two corners shares the width between them", {30, 30}, {10, 10, 10, 10}, {10, 40}, 6, 2 * third,
         {{0, 0, 5, 10}, {0, 0, third, third}}, {{5, 30, 5, 10}, {2 * third, 2 * third, third, third}}},
        {"no insets take the middle third", {30, 60}, {}, {90, 90}, 9, 1.f, {{0, 0, 10, 20}, {0, 0, third, third}},
         {{80, 70, 10, 20}, {2 * third, 2 * third, third, third}}},
        {"insets past the picture end at its edge", {20, 20}, {15, 15, 50, 50}, {100, 100}, 4, 1.f,
         {{0, 0, 15, 85}, {0, 0, 0.75f, 0.25f}}, {{15, 85, 85, 15}, {0.75f, 0.25f, 0.25f, 0.75f}}},
    };
    for (const Case& c : cases) {
        const std::vector<Scale9Sprite::Slice> parts = Scale9Sprite::slices(c.picture, c.insets, c.drawn);
        // Must hold before front() and back() are used, as both are undefined on an empty vector.
        ASSERT_EQ(parts.size(), c.parts) << c.name;
        expectRect(parts.front().drawn, c.bottomLeft.drawn, "bottom-left drawn", c.name);
        expectRect(parts.front().source, c.bottomLeft.source, "bottom-left source", c.name);
        expectRect(parts.back().drawn, c.topRight.drawn, "top-right drawn", c.name);
        expectRect(parts.back().source, c.topRight.source, "top-right source", c.name);
        // Together the parts cover the drawn size once, and the picture but for a middle that went.
        float drawnArea = 0.f, sourceArea = 0.f;
        for (const Scale9Sprite::Slice& part : parts) {
            drawnArea += part.drawn.size.width * part.drawn.size.height;
            sourceArea += part.source.size.width * part.source.size.height;
        }
        // The tolerance is wider than for the fractions because drawn areas reach 200 x 120 =
        // 24000, where float rounding is coarser.
        EXPECT_NEAR(drawnArea, c.drawn.width * c.drawn.height, 1e-2) << c.name;
        EXPECT_NEAR(sourceArea, c.pictureShown, 1e-4) << c.name;
    }
    EXPECT_TRUE(Scale9Sprite::slices({30, 30}, {10, 10, 10, 10}, {0, 50}).empty()) << "nothing to draw";
    EXPECT_TRUE(Scale9Sprite::slices({}, {}, {50, 50}).empty()) << "no picture";
}

class Scale9SpriteFileTest : public engine::testing::AssetsTest {};

// The size drawn stays when the picture changes; without one the sprite is its picture's size.
TEST_F(Scale9SpriteFileTest, ThePreferredSizeOutlivesAChangeOfPicture) {
    engine::testing::TestImages::write(assets.file("small.png"), engine::testing::TestImages::png(30, 20));
    engine::testing::TestImages::write(assets.file("large.png"), engine::testing::TestImages::png(90, 60));
    engine::RefPtr<Scale9Sprite> sprite(Scale9Sprite::create("small.png", Rect(10, 5, 10, 10)));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 5, 10, 10));
    sprite->setPreferredSize(Size(300, 200));
    sprite->setTexture("large.png");
    EXPECT_EQ(sprite->getTextureRect().size, Size(90, 60));
    EXPECT_EQ(sprite->getContentSize(), Size(300, 200));
    // The insets stay in the picture's own units: the right column is 90 - 10 - 10 = 70 wide and
    // the top row 5 high, so the corner starts at (300 - 70, 200 - 5).
    EXPECT_EQ(sprite->getSlices().back().drawn, Rect(230, 195, 70, 5));
    // A zero size withdraws the preference, and the sprite takes the size of its current picture,
    // not of the first one.
    sprite->setPreferredSize(Size());
    EXPECT_EQ(sprite->getContentSize(), Size(90, 60));
}

}  // namespace
