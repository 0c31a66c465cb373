/*
 * Runs a table of particle effects through shared checks on sizes, emission rate and textures,
 * then tries embedded-image decoding and batch playback by themselves. Each table row pairs a
 * factory with the expectations that differ between effects, so the loops branch on the row and
 * not on the class. Two singletons carry state between calls: SharedMembers holds the ball
 * diameter and TextureCache holds loaded images. Diameter and texture files therefore have to be
 * in place before an effect is created, because both are read during creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestEncoding.h"
#include "TestImages.h"
#include "app/SharedMembers.h"
#include "effects/EffectsTest.h"
#include "effects/GeneratedEffect.h"
#include "effects/burn_anim.h"
#include "effects/cannon_blow.h"
#include "effects/cannon_change.h"
#include "effects/circ_stars.h"
#include "effects/coin_part.h"
#include "effects/fireworks.h"
#include "effects/hearts_change_needfix.h"
#include "effects/moving_magic.h"
#include "effects/new_star_spark.h"
#include "effects/reg_cannon.h"
#include "effects/water_splash.h"
#include "engine/Director.h"
#include "engine/ParticleBatchNode.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::ParticleSystemQuad;
using engine::RefPtr;
using engine::testing::LogCapture;
using engine::testing::TestEncoding;
using engine::testing::TestImages;

namespace {

// One row per effect. The flags describe behaviour the tests expect, so a changed effect may need
// its row changed too.
struct EffectClass {
    const char* name;
    ParticleSystemQuad* (*create)();
    // True when start and end size grow with the ball diameter; false when they stay fixed
    // whatever the diameter is.
    bool scaled;
    // True when a missing texture file is covered by an image carried in the code, so creation
    // logs no error under the effect's name.
    bool embeddedTexture;
};

// The captureless lambdas give every factory the same function pointer type, converting each
// result to the base pointer. A new effect added here is picked up by all three table-driven
// tests.
const std::vector<EffectClass> kEffects = {
    {"burn_anim", []() -> ParticleSystemQuad* { return burn_anim::createGenerated(); }, true, false},
    {"cannon_blow", []() -> ParticleSystemQuad* { return cannon_blow::createGenerated(); }, true, false},
    {"cannon_change", []() -> ParticleSystemQuad* { return cannon_change::createGenerated(); }, true, false},
    {"coin_part", []() -> ParticleSystemQuad* { return coin_part::createGenerated(); }, true, false},
    {"circ_stars", []() -> ParticleSystemQuad* { return circ_stars::createGenerated(); }, false, false},
    {"fireworks", []() -> ParticleSystemQuad* { return fireworks::createGenerated(); }, false, false},
    {"hearts_change_needfix", []() -> ParticleSystemQuad* { return hearts_change_needfix::createGenerated(); }, false,
     true},
    {"moving_magic", []() -> ParticleSystemQuad* { return moving_magic::createGenerated(); }, true, false},
    {"new_star_spark", []() -> ParticleSystemQuad* { return new_star_spark::createGenerated(); }, true, false},
    {"reg_cannon", []() -> ParticleSystemQuad* { return reg_cannon::createGenerated(); }, true, true},
    {"water_splash", []() -> ParticleSystemQuad* { return water_splash::createGenerated(); }, true, false},
};

struct Sizes {
    float start, startVar, end, endVar;
};

// The order must match the declaration in Sizes: all four members are floats, so a swapped pair
// would still compile.
Sizes sizesOf(const ParticleSystemQuad& e) {
    return {e.getStartSize(), e.getStartSizeVar(), e.getEndSize(), e.getEndSizeVar()};
}

// A diameter of 38 is the reference at which the factor is 1. At 76 a scaled effect must double,
// and at 45.5 it must grow by about 1.197.
TEST_F(EffectsTest, SizesFollowTheBallDiameterWhereTheEffectIsScaled) {
    for (const EffectClass& effect : kEffects) {
        // Set again for each effect, since the inner loop leaves 45.5 behind and the base sizes
        // would otherwise be taken at that diameter.
        SharedMembers::getInstance()->m_ballDiameter = 38.0;
        RefPtr<ParticleSystemQuad> designed = effect.create();
        const Sizes base = sizesOf(*designed);
        for (double diameter : {76.0, 45.5}) {
            SharedMembers::getInstance()->m_ballDiameter = diameter;
            RefPtr<ParticleSystemQuad> made = effect.create();
            // The division runs in double and is narrowed once. The size checks below compare
            // floats exactly, so rounding in another order could fail for 45.5 even though 76
            // gives a clean 2.
            const float factor = effect.scaled ? static_cast<float>(diameter / 38.0) : 1.f;
            const Sizes sizes = sizesOf(*made);
            EXPECT_EQ(sizes.start, base.start * factor) << effect.name << " at " << diameter;
            EXPECT_EQ(sizes.end, base.end * factor) << effect.name << " at " << diameter;
            // The variances keep their base value even for scaled effects; only the start and end
            // sizes take the factor.
            EXPECT_EQ(sizes.startVar, base.startVar) << effect.name;
            EXPECT_EQ(sizes.endVar, base.endVar) << effect.name;
        }
        // The factor is read when the effect is made.
        EXPECT_EQ(designed->getStartSize(), base.start) << effect.name;
    }
    // With the factor at 2, a start size of 40 means a designed size of 20 for reg_cannon. The
    // unscaled circ_stars keeps its own value.
    SharedMembers::getInstance()->m_ballDiameter = 76.0;
    EXPECT_EQ(RefPtr<ParticleSystemQuad>(reg_cannon::createGenerated())->getStartSize(), 40.f);
    EXPECT_EQ(RefPtr<ParticleSystemQuad>(circ_stars::createGenerated())->getStartSize(), 49.26f);
}

// Ties the rate to two other properties, so changing the particle count or life of an effect
// without its rate fails here.
TEST_F(EffectsTest, EmissionRateIsTheParticleCountOverTheLife) {
    for (const EffectClass& effect : kEffects) {
        RefPtr<ParticleSystemQuad> made = effect.create();
        EXPECT_EQ(made->getEmissionRate(), static_cast<float>(made->getTotalParticles()) / made->getLife())
            << effect.name;
    }
    // Fixed figures catch a count and life that are wrong together, which the ratio above would
    // accept. The tolerant comparison allows for a quotient that misses the round number in its
    // last bits.
    EXPECT_FLOAT_EQ(RefPtr<ParticleSystemQuad>(moving_magic::createGenerated())->getEmissionRate(), 10.f);
    EXPECT_FLOAT_EQ(RefPtr<ParticleSystemQuad>(fireworks::createGenerated())->getEmissionRate(), 1840.f);
}

TEST_F(EffectsTest, MissingTextureFilesAreReportedOrReplacedByTheEmbeddedImage) {
    for (const EffectClass& effect : kEffects) {
        // Created before the effect and anew in each pass, so it sees the messages of this
        // creation and the count of one below isn't upset by earlier effects.
        LogCapture log;
        RefPtr<ParticleSystemQuad> made = effect.create();
        ASSERT_TRUE(made) << effect.name;
        const std::string message = std::string(effect.name) + ": error loading the texture";
        if (effect.embeddedTexture) {
            ASSERT_NE(made->getTexture(), nullptr) << effect.name;
            EXPECT_FALSE(log.contains(effect.name)) << effect.name;
        } else {
            // A missing file doesn't make creation fail: the effect exists without a texture and
            // exactly one line is logged.
            EXPECT_EQ(made->getTexture(), nullptr) << effect.name;
            ASSERT_EQ(log.lines().size(), 1u) << effect.name;
            const engine::LogLine line = log.lines()[0];
            EXPECT_EQ(line.tag, "check");
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. For burn_anim the line must begin with "burn_anim: error loading the texture
            // (".
            EXPECT_EQ(line.message.rfind(message + " (", 0), 0u) << line.message;
            // The digits after "line " are left unchecked, so the reported number may move without
            // breaking the test.
            EXPECT_NE(line.message.find(", initGenerated, line "), std::string::npos) << line.message;
        }
    }
}

// The cache key is the name of the file that was not found, so later lookups by that name get the
// embedded image. The widths 32 and 64 tell the two images apart.
TEST_F(EffectsTest, EmbeddedImagesAreCachedUnderTheTextureFileName) {
    RefPtr<ParticleSystemQuad> cannon = reg_cannon::createGenerated();
    RefPtr<ParticleSystemQuad> hearts = hearts_change_needfix::createGenerated();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    EXPECT_EQ(cache->getTextureForKey("particles_reg_cannon.png"), cannon->getTexture());
    EXPECT_EQ(cache->getTextureForKey("hearts_change_needfix.png"), hearts->getTexture());
    EXPECT_EQ(cannon->getTexture()->getPixelsWide(), 32);
    EXPECT_EQ(hearts->getTexture()->getPixelsWide(), 64);
    // A second effect finds the image in the cache.
    EXPECT_EQ(RefPtr<ParticleSystemQuad>(reg_cannon::createGenerated())->getTexture(), cannon->getTexture());
}

TEST_F(EffectsTest, ATextureFileWinsOverTheEmbeddedImage) {
    // Written before creation, which is when the file is looked for. Its width of 10 differs from
    // the embedded 32, so the width shows which source was used.
    TestImages::write(assets.file("particles_reg_cannon.png"), TestImages::png(10, 10));
    RefPtr<ParticleSystemQuad> cannon = reg_cannon::createGenerated();
    ASSERT_NE(cannon->getTexture(), nullptr);
    EXPECT_EQ(cannon->getTexture()->getPixelsWide(), 10);
}

// A text to feed the loader and the part of the log message expected after the effect's name.
struct EmbeddedFailure {
    std::string text;
    const char* message;
};

// Loading goes through base64 decoding, ungzipping and image reading, and each stage has its own
// message. The rows fail at successively later stages: two at decoding, two that decode but don't
// unzip, and one that unzips to bytes that are no image.
TEST_F(EffectsTest, EmbeddedImagesThatCannotBeReadFailWithTheirMessage) {
    const std::vector<EmbeddedFailure> failures = {
        {"H4sI!!!!", "error decoding textureImageData"},
        {"H4sIAAAAAAACAw", "error decoding textureImageData"},  // cut short of a whole group
        {TestEncoding::base64(TestEncoding::bytes("\x1f\x8b\x08 not really gzip")),
         "error ungzipping textureImageData"},
        {TestEncoding::base64(TestImages::png(4, 4)), "error ungzipping textureImageData"},  // not compressed
        {TestEncoding::base64(TestEncoding::gzip(TestEncoding::bytes("no picture here"))),
         "error init image with Data"},
    };
    for (const char* name : {"reg_cannon", "hearts_change_needfix"}) {
        for (const EmbeddedFailure& failure : failures) {
            // A new effect for each failure, so the null texture below can't be affected by an
            // earlier pass.
            RefPtr<ParticleSystemQuad> effect = ParticleSystemQuad::createWithTotalParticles(1);
            LogCapture log;
            EXPECT_FALSE(GeneratedEffect::loadEmbeddedTexture(effect.get(), name, "embedded.png", failure.text));
            EXPECT_EQ(effect->getTexture(), nullptr);
            const std::string expected = std::string(name) + ": " + failure.message;
            // Has to stop the test here, because calling back() on an empty list is undefined.
            ASSERT_FALSE(log.lines().empty()) << expected;
            // Only the last line is compared, so lines logged before it are tolerated.
            const engine::LogLine line = log.lines().back();
            EXPECT_EQ(line.tag, "check");
            EXPECT_EQ(line.message.rfind(expected + " (", 0), 0u) << line.message;
            EXPECT_NE(line.message.find(", initGenerated, line "), std::string::npos) << line.message;
        }
    }
    // After all ten failed loads nothing may remain under the key; a leftover entry would be
    // handed to the next effect asking for that name.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("embedded.png"), nullptr);
}

TEST_F(EffectsTest, AnEffectPlaysInABatchAndRemovesItselfWhenDone) {
    // Must come before the first effect is made, since the batch is built from that effect's
    // texture.
    TestImages::write(assets.file("water_splash.png"), TestImages::png(8, 8));
    RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene.get());
    runner.step();
    // As the level scene's registry does: one effect gives the batch its texture.
    RefPtr<ParticleSystemQuad> first = water_splash::createGenerated();
    RefPtr<engine::ParticleBatchNode> batch = engine::ParticleBatchNode::createWithTexture(first->getTexture(), 500);
    scene->addChild(batch.get());
    for (int i = 0; i < 3; ++i) {
        ParticleSystemQuad* effect = water_splash::createGenerated();
        // This is what empties the batch; without it the final wait would run out with three
        // finished children still attached.
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(100.f * static_cast<float>(i), 200.f);
        batch->addChild(effect);
    }
    // Three equal effects reserve 36 quads together, which is 12 each and well under the batch's
    // 500.
    EXPECT_EQ(batch->getReservedQuads(), 36u);
    runner.advance(0.1f);
    // The cast holds because only ParticleSystemQuad objects were added to this batch.
    EXPECT_GT(static_cast<ParticleSystemQuad*>(batch->getChildren()[0])->getParticleCount(), 0u);
    // 0.1 s of emission, then 0.45 s of life.
    EXPECT_TRUE(runner.runUntil([&] { return batch->getChildrenCount() == 0; }, 1.f));
}

}  // namespace
