/*
 * Shatters an 80 x 80 sprite into triangles and checks the pieces' number, texture coordinates,
 * motion, fading and further splitting. Each test cuts the fixture's source sprite through
 * shatter() or the factory itself, then either steps the runner with the result in the scene or
 * reads the fresh pieces directly. The source and its texture are held by the fixture, so one test
 * can shatter them several times.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"
#include "board/ShatteredSprite.h"
#include "engine/Director.h"
#include "engine/FadeOut.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "ui/UiTest.h"

using engine::Vec2;

namespace {

class ShatteredSpriteTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Restarts the drand48 sequence, so values drawn from it repeat from run to run.
        srand48(7);
        texture = engine::Texture2D::create("ice.png", 80, 80);
        source = engine::Sprite::createWithTexture(texture.get(), engine::Rect(0, 0, 80, 80));
    }
    ShatteredSprite* shatter(int x, int y, float speed = 2.f, float rot = 0.05f, bool radial = false) {
        return ShatteredSprite::shatterWithSprite(source.get(), x, y, speed, rot, radial);
    }

    engine::RefPtr<engine::Texture2D> texture;
    engine::RefPtr<engine::Sprite> source;
};

TEST_F(ShatteredSpriteTest, PieceCountsFollowTheGridWithinItsLimits) {
    struct Case {
        int x, y, pieces;
        bool tooMany;
    };
    // Each grid cell gives two triangles, so 5 x 4 makes 40 pieces. A side below 1 counts as 1, so
    // -3 x 1 makes 2. The most is 128, just reached by 8 x 8; 9 x 8 would need 144 and is held at
    // 128 with a log message.
    const Case cases[] = {
        {5, 4, 40, false}, {2, 2, 8, false}, {8, 8, 128, false}, {9, 8, 128, true},
        {0, 0, 2, false},  {-3, 1, 2, false}, {40, 40, 128, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier case's message from counting.
        engine::testing::LogCapture log;
        ShatteredSprite* s = shatter(c.x, c.y);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getNumPieces(), c.pieces) << c.x << " x " << c.y;
        EXPECT_EQ(log.contains("NeedABiggerArray!"), c.tooMany) << c.x << " x " << c.y;
    }
}

TEST_F(ShatteredSpriteTest, CopiesTheSourceIntoARenderTargetAndCutsInTexturePixels) {
    ShatteredSprite* s = shatter(2, 2);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_NE(s->getTexture(), texture.get());
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 80);
    EXPECT_EQ(s->getContentSize(), engine::Size(80, 80));
    for (int i = 0; i < s->getNumPieces(); ++i) {
        const _TriangleVertices& t = s->getPiece(i);
        const _TriangleVertices& uv = s->getTexCoords(i);
        EXPECT_FLOAT_EQ(uv.pt1.x, t.pt1.x / 80.f);
        EXPECT_FLOAT_EQ(uv.pt3.y, t.pt3.y / 80.f);
        for (const Vec2& p : {t.pt1, t.pt2, t.pt3}) {
            EXPECT_GE(p.x, 0.f);
            // A 2 x 2 grid has cells 40 wide; points may be shifted past the right edge by up to
            // 0.45 of a cell, so below 98.
            EXPECT_LT(p.x, 80.f + 0.45f * 40.f);
        }
    }
    EXPECT_EQ(ShatteredSprite::shatterWithSprite(nullptr, 2, 2, 2.f, 0.05f, false), nullptr);
    engine::Sprite* empty = engine::Sprite::create();
    // A sprite without a texture has nothing to cut and gives null, like a missing source.
    EXPECT_EQ(ShatteredSprite::shatterWithSprite(empty, 2, 2, 2.f, 0.05f, false), nullptr);
}

TEST_F(ShatteredSpriteTest, PiecesMoveAndFadeUntilTheCreatorRemovesThem) {
    ShatteredSprite* s = shatter(5, 4);
    s->setPosition(Vec2(300, 300));
    parent->addChild(s);
    s->runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
    // A copy, because the piece itself changes as the clock runs.
    const _TriangleVertices before = s->getPiece(0);
    // RemoveSelf takes the sprite from its parent; this reference keeps it alive for the checks
    // after that.
    engine::RefPtr<ShatteredSprite> keep(s);
    runner.step(2);
    const auto& commands = engine::Director::getInstance()->getFrameRecorder().getCommands();
    ASSERT_EQ(commands.size(), 1u);
    // 40 pieces of three vertices each, all in one draw command.
    EXPECT_EQ(commands[0].vertexCount, 120);
    EXPECT_EQ(commands[0].texture, s->getTexture());
    EXPECT_NE(s->getPiece(0).pt1.x, before.pt1.x);
    runner.advance(0.6f);
    EXPECT_EQ(s->getParent(), nullptr);
    for (int i = 0; i < s->getNumPieces(); ++i) EXPECT_EQ(s->getVertexColor(i, 2).a, 0);
}

TEST_F(ShatteredSpriteTest, WithoutSpeedPiecesOnlySpinAndRadialPiecesFlyOutward) {
    ShatteredSprite* still = shatter(4, 4, 0.f, 0.05f);
    for (int i = 0; i < still->getNumPieces(); ++i) {
        EXPECT_EQ(still->getVelocity(i), Vec2());
        EXPECT_NE(still->getRotationDelta(i), 0.f);
    }
    ShatteredSprite* radial = shatter(4, 4, 2.f, 0.f, true);
    for (int i = 0; i < radial->getNumPieces(); ++i) {
        EXPECT_EQ(radial->getRotationDelta(i), 0.f);
        const _TriangleVertices& t = radial->getPiece(i);
        const float cx = (t.pt1.x + t.pt2.x + t.pt3.x) / 3.f;
        // Radial velocity is the centroid's distance from the middle as a share of the half width,
        // times the speed: a centroid at x = 60 gives (60 - 40) / 40 * 2 = 1.
        EXPECT_NEAR(radial->getVelocity(i).x, (cx - 40.f) / 40.f * 2.f, 1e-4);
    }
}

TEST_F(ShatteredSpriteTest, SubShatteringSplitsUntil127PiecesAndNeverWithZeroPercent) {
    ShatteredSprite* s = shatter(2, 2);
    parent->addChild(s);
    runner.step(20);
    EXPECT_EQ(s->getNumPieces(), 8);
    s->setSubShatterPercent(100);
    runner.step(10);
    // At 100 percent each step splits one piece into two, so ten steps take 8 to 18.
    EXPECT_EQ(s->getNumPieces(), 18);
    runner.step(200);
    // Splitting stops at 127, one below the most a grid can start with.
    EXPECT_EQ(s->getNumPieces(), 127);
}

TEST_F(ShatteredSpriteTest, RandfStaysInItsRangeAndTinySpreadsAreSafe) {
    for (int i = 0; i < 200; ++i) {
        const float v = randf(3.f, 2.f);
        // The offset's size lies between half the spread and the whole of it, on either side: 3
        // with spread 2 gives about 1 to 2 or 4 to 5, and nothing near 3.
        EXPECT_TRUE((v >= 1.f && v < 2.f) || (v > 4.f && v <= 5.f)) << v;
    }
    EXPECT_FLOAT_EQ(randf(3.f, 0.f), 3.f);
    // A spread that is too small or too large to use returns the base unchanged.
    EXPECT_FLOAT_EQ(randf(3.f, 0.0001f), 3.f);
    EXPECT_FLOAT_EQ(randf(3.f, 1e30f), 3.f);
    // Only the size of a negative spread matters; the result may have either sign.
    const float negative = randf(0.f, -2.f);
    EXPECT_TRUE(std::fabs(negative) > 1.f && std::fabs(negative) <= 2.f);
}

TEST_F(ShatteredSpriteTest, CrumblingPiecesBreakLooseAndFall) {
    ShatteredSprite* s = ShatteredSprite::shatterWithSprite(source.get(), 2, 2, 2.f, 0.05f, false);
    s->setCrumble(true, 0, 1);
    s->setGravity(Vec2(0, -0.5f));
    s->update(0.f);
    s->update(0.f);
    // The two updates pass no time, yet by now no piece may be at rest.
    for (int i = 0; i < s->getNumPieces(); ++i) EXPECT_NE(s->getVelocity(i), Vec2());
    s->shadowedPieces();
    EXPECT_TRUE(s->isShadowed());
}

}  // namespace
