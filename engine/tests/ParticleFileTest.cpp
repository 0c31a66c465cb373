/*
 * Loads particle systems from property list files and checks the parameters, the texture and the
 * refusals. Each test writes a description into the asset folder, creates a system from its path
 * and inspects either the system or a null result with its log line. One shared description
 * supplies sound defaults, and a test appends its own keys to it. The texture comes from the named
 * image if there is one, otherwise from data embedded in the description, and failing both from
 * the texture cache's stub.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestEncoding.h"
#include "TestImages.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RefPtr.h"
#include "engine/TextureCache.h"

using namespace engine;
using engine::testing::TestEncoding;
using engine::testing::TestImages;

namespace {

// Key and value go into the XML unescaped, so callers must pass text without markup characters, or
// a complete element as the value.
std::string entry(const std::string& key, const std::string& value) { return "<key>" + key + "</key>" + value; }
// std::to_string writes six decimals, so 0.5 becomes 0.500000 and anything finer than a millionth
// would be lost.
std::string real(const std::string& key, double value) {
    return entry(key, "<real>" + std::to_string(value) + "</real>");
}
std::string text(const std::string& key, const std::string& value) {
    return entry(key, "<string>" + value + "</string>");
}

// A radius-mode description with a texture beside it unless told otherwise.
std::string description(const std::string& extra) {
    // The extra keys come last in the dictionary. As a repeated key takes its last value, a test
    // can override a default here, for example maxParticles 40, without building a whole
    // description.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" +
           entry("maxParticles", "<integer>40</integer>") + real("particleLifespan", 0.5) +
           real("particleLifespanVariance", 0.25) + real("duration", 2.0) + real("angle", 45.0) +
           real("angleVariance", -10.0) + entry("blendFuncSource", "<integer>770</integer>") +
           entry("blendFuncDestination", "<integer>1</integer>") + real("startColorRed", 0.25) +
           real("startColorVarianceAlpha", 0.5) + real("finishColorGreen", 0.75) + real("startParticleSize", 12.0) +
           real("finishParticleSize", -1.0) + real("sourcePositionx", 10.0) + real("sourcePositiony", 20.0) +
           real("sourcePositionVariancex", 3.0) + real("rotationEnd", 90.0) +
           entry("emitterType", "<integer>1</integer>") + real("maxRadius", 30.0) + real("minRadius", 5.0) +
           real("rotatePerSecond", 180.0) + real("gravityy", -9.0) + entry("yCoordFlipped", "<integer>-1</integer>") +
           extra + "</dict></plist>";
}

class ParticleFileTest : public engine::testing::AssetsTest {};

TEST_F(ParticleFileTest, ReadsEveryParameterOfTheDescription) {
    TestImages::write(assets.file("fx/spark.png"), TestImages::png(8, 4));
    // The texture is named without its folder although both files lie in fx, so the loader has to
    // look beside the description.
    TestImages::writeText(assets.file("fx/spark.plist"), description(text("textureFileName", "spark.png")));
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create("fx/spark.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(system->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.25f);
    // The description holds no emission rate. It follows from the capacity and the life: 40
    // particles / 0.5 s = 80 a second, which keeps the system just full.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 80.f);
    EXPECT_FLOAT_EQ(system->getDuration(), 2.f);
    EXPECT_FLOAT_EQ(system->getAngleVar(), -10.f);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::additive());
    EXPECT_FLOAT_EQ(system->getStartColor().r, 0.25f);
    EXPECT_FLOAT_EQ(system->getStartColorVar().a, 0.5f);
    EXPECT_FLOAT_EQ(system->getEndColor().g, 0.75f);
    // The -1 in the file is no real size but the marker for an end size equal to the start size,
    // and it must come through unchanged.
    EXPECT_FLOAT_EQ(system->getEndSize(), ParticleSystem::kStartSizeEqualToEndSize);
    EXPECT_EQ(system->getPosition(), Vec2(10.f, 20.f));
    // Only the x variance is in the file, so y shows that an absent key reads as 0.
    EXPECT_EQ(system->getPosVar(), Vec2(3.f, 0.f));
    EXPECT_FLOAT_EQ(system->getEndSpin(), 90.f);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::Radius);
    // In radius mode particles travel from maxRadius to minRadius, so the larger value of 30 is
    // the start and 5 is the end.
    EXPECT_FLOAT_EQ(system->getStartRadius(), 30.f);
    EXPECT_FLOAT_EQ(system->getEndRadius(), 5.f);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 180.f);
    EXPECT_FLOAT_EQ(system->getGravity().y, -9.f);
    EXPECT_EQ(system->getYCoordFlipped(), -1);
    // This must stop the test on null, because the size checks below dereference the texture.
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 4);
}

TEST_F(ParticleFileTest, TakesTheEmbeddedTextureWhenTheFileIsMissing) {
    // Embedded image data is packed in two layers, the PNG being gzipped first and then written as
    // base64. The loader has to undo them in reverse order.
    const std::string embedded = TestEncoding::base64(TestEncoding::gzip(TestImages::png(6, 3)));
    TestImages::writeText(assets.file("spark.plist"),
                          description(text("textureFileName", "gone.png") + text("textureImageData", embedded)));
    engine::testing::LogCapture log;
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create("spark.plist");
    ASSERT_TRUE(system);
    ASSERT_NE(system->getTexture(), nullptr);
    // The width of 6 identifies the embedded image.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 6);
    EXPECT_FALSE(log.contains("gone.png"));  // no missing-file notice, no stub
    // The decoded image is cached under the file name it replaces, so a later request for gone.png
    // gets the same texture object.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("gone.png"), system->getTexture());
}

TEST_F(ParticleFileTest, RefusesACorruptEmbeddedTexture) {
    const std::string notAnImage = TestEncoding::base64(TestEncoding::gzip(TestEncoding::bytes("plain text")));
    // Each value fails at a different stage: characters outside the base64 alphabet, then the two
    // gzip signature bytes followed by junk, then a sound gzip stream whose content is no image.
    for (const std::string& data :
         {std::string("@@@@"), TestEncoding::base64(TestEncoding::bytes("\x1f\x8b junk")), notAnImage}) {
        TestImages::writeText(assets.file("bad.plist"),
                              description(text("textureFileName", "gone.png") + text("textureImageData", data)));
        // A new capture for each pass keeps a message from an earlier case from satisfying the
        // check below.
        engine::testing::LogCapture log;
        // Corrupt embedded data refuses the whole system. It does not fall back to the stub,
        // unlike a description that has no embedded data at all.
        EXPECT_EQ(ParticleSystemQuad::create("bad.plist"), nullptr) << data;
        EXPECT_TRUE(log.contains("embedded texture of 'gone.png'"));
    }
}

TEST_F(ParticleFileTest, AMissingTextureGetsTheCacheStandIn) {
    TestImages::writeText(assets.file("spark.plist"), description(text("textureFileName", "gone.png")));
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create("spark.plist");
    ASSERT_TRUE(system);
    ASSERT_NE(system->getTexture(), nullptr);
    // A missing image is not fatal. The stub is recognised by its fixed width.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), TextureCache::kStubSize);
}

TEST_F(ParticleFileTest, RefusesMissingAndMalformedDescriptions) {
    engine::testing::LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create("missing.plist"), nullptr);
    // The text breaks off inside the dictionary, so the parser fails before any parameter is
    // looked at.
    TestImages::writeText(assets.file("broken.plist"), "<plist><dict><key>maxParticles</key>");
    EXPECT_EQ(ParticleSystemQuad::create("broken.plist"), nullptr);
    TestImages::writeText(assets.file("empty.plist"), "<plist version=\"1.0\"><dict></dict></plist>");
    EXPECT_EQ(ParticleSystemQuad::create("empty.plist"), nullptr);  // no room for any particle
    EXPECT_TRUE(log.contains("cannot read the particle description 'missing.plist'"));
}

// Later keys of a description replace the earlier ones, so each case overrides one integer key.
TEST_F(ParticleFileTest, IntegerKeysOutsideTheirRangeRefuseTheDescriptionNamingFileAndKey) {
    // The cases cover not-a-number, values too large or too small for an int, a capacity one above
    // a million, and text that is no number. The blend and flip keys show that the check is not
    // limited to maxParticles.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"maxParticles", "<real>nan</real>"},       {"maxParticles", "<real>1e30</real>"},
        {"maxParticles", "<real>-3e9</real>"},      {"maxParticles", "<integer>1000001</integer>"},
        {"maxParticles", "<string>many</string>"},  {"blendFuncSource", "<real>1e20</real>"},
        {"blendFuncDestination", "<real>-nan</real>"}, {"yCoordFlipped", "<real>-1e300</real>"},
    };
    for (const auto& c : cases) {
        // Names the key and value in a failure message, as the assertions are the same for each
        // case.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        engine::testing::LogCapture log;
        TestImages::writeText(assets.file("fx/odd.plist"), description(entry(c.key, c.value)));
        EXPECT_EQ(ParticleSystemQuad::create("fx/odd.plist"), nullptr);
        // The message must carry both the path as it was passed in and the quoted key, so that an
        // author can find the bad entry.
        EXPECT_TRUE(log.contains("particle description 'fx/odd.plist': \"" + std::string(c.key) + "\""));
    }
    // In range, a real counts by its whole part.
    TestImages::writeText(assets.file("fx/real.plist"), description(entry("maxParticles", "<real>12.9</real>") +
                                                                     entry("yCoordFlipped", "<real>1</real>")));
    // 12.9 is cut to 12, not rounded to 13. The override also replaces the default of 40, and the
    // flip value goes from -1 to 1.
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create("fx/real.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 12u);
    EXPECT_EQ(system->getYCoordFlipped(), 1);
}

}  // namespace
