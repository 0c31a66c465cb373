// The one function that makes every generated effect, driven by recipes of the test's own whose
// values all differ, so that a value set into the wrong parameter shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestEncoding.h"
#include "TestImages.h"
#include "app/SharedMembers.h"
#include "effects/EffectsTest.h"
#include "effects/GeneratedEffect.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RefPtr.h"

using engine::ParticleSystem;
using engine::RefPtr;
using engine::testing::LogCapture;
using Recipe = GeneratedEffect::Recipe;

namespace {

// An effect with no values of its own yet.
struct Blank : engine::ParticleSystemQuad {
    // Makes an effect that is constructed but not initialised, so a test decides itself whether to
    // run initWithTotalParticles or GeneratedEffect::initialise on it.
    static RefPtr<Blank> make() {
        // A new object starts with one reference and the handle adds its own, making two. The
        // release below brings that back to one, so the effect is destroyed with its last handle
        // instead of leaking.
        RefPtr<Blank> blank(new Blank());
        blank->release();  // the handle holds the only reference
        return blank;
    }
};

// The gravity recipe, with its sizes scaled to the ball. Most pairs hold a value and then its
// variance, and the numbers climb through the initialiser so that a swapped pair gives a visibly
// different result. The life of 0.75 breaks the sequence: it divides the 9 particles into an
// emission rate of exactly 12.
const Recipe kGravity = {
    "gravity_test", 9, "gravity_test.png", {}, GeneratedEffect::Sizes::ScaledToBall,
    1.5f,
    {2.f, 3.f},
    {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}},
    {{0.15f, 0.25f, 0.35f, 0.45f}, {0.55f, 0.65f, 0.75f, 0.85f}},
    {4.f, 5.f}, {6.f, 7.f},
    {8.f, 9.f}, {0.75f, 11.f}, {12.f, 13.f},
    GeneratedEffect::GravityMotion{{14.f, 15.f}, {16.f, 17.f}, {18.f, 19.f}, {20.f, 21.f}},
    {22.f, 23.f}, {24.f, 25.f},
};

// The radius recipe, which differs from the gravity one in each choice the tests depend on: sizes
// stay as designed, the duration is -1 and the motion is the other alternative of the variant. Its
// life of 2 makes 4 particles give an emission rate of 2.
const Recipe kRadius = {
    "radius_test", 4, "radius_test.png", {}, GeneratedEffect::Sizes::AsDesigned,
    -1.f,
    {32.f, 33.f},
    {{0.9f, 0.8f, 0.7f, 0.6f}, {0.5f, 0.4f, 0.3f, 0.2f}},
    {{0.95f, 0.85f, 0.75f, 0.65f}, {0.55f, 0.45f, 0.35f, 0.25f}},
    {34.f, 35.f}, {36.f, 37.f},
    {38.f, 39.f}, {2.f, 41.f}, {42.f, 43.f},
    GeneratedEffect::RadiusMotion{{44.f, 45.f}, {46.f, 47.f}, {48.f, 49.f}},
    {50.f, 51.f}, {52.f, 53.f},
};

using Getter = std::function<float(const ParticleSystem&)>;
using Field = std::function<float(const Recipe&)>;

// Pairs a getter on the finished effect with the matching read from the recipe, so one loop can
// compare any list of parameters and name the one that differs. The lists leave out the start and
// end size values, because those may be scaled by the ball diameter and have a test of their own;
// their variances are listed.
struct Parameter {
    const char* name;
    Getter made;
    Field recipe;
};

// Every parameter that both modes set, as made and as the recipe holds it.
const std::vector<Parameter> kCommon = {
    {"duration", [](const ParticleSystem& e) { return e.getDuration(); }, [](const Recipe& r) { return r.duration; }},
    {"angle", [](const ParticleSystem& e) { return e.getAngle(); }, [](const Recipe& r) { return r.angle.value; }},
    {"angle variance", [](const ParticleSystem& e) { return e.getAngleVar(); },
     [](const Recipe& r) { return r.angle.variance; }},
    {"start colour green", [](const ParticleSystem& e) { return e.getStartColor().g; },
     [](const Recipe& r) { return r.startColor.value.g; }},
    {"start colour variance alpha", [](const ParticleSystem& e) { return e.getStartColorVar().a; },
     [](const Recipe& r) { return r.startColor.variance.a; }},
    {"end colour red", [](const ParticleSystem& e) { return e.getEndColor().r; },
     [](const Recipe& r) { return r.endColor.value.r; }},
    {"end colour variance blue", [](const ParticleSystem& e) { return e.getEndColorVar().b; },
     [](const Recipe& r) { return r.endColor.variance.b; }},
    {"start size variance", [](const ParticleSystem& e) { return e.getStartSizeVar(); },
     [](const Recipe& r) { return r.startSize.variance; }},
    {"end size variance", [](const ParticleSystem& e) { return e.getEndSizeVar(); },
     [](const Recipe& r) { return r.endSize.variance; }},
    {"position x", [](const ParticleSystem& e) { return e.getPosition().x; },
     [](const Recipe& r) { return r.position.x; }},
    {"position y", [](const ParticleSystem& e) { return e.getPosition().y; },
     [](const Recipe& r) { return r.position.y; }},
    {"life", [](const ParticleSystem& e) { return e.getLife(); }, [](const Recipe& r) { return r.life.value; }},
    {"life variance", [](const ParticleSystem& e) { return e.getLifeVar(); },
     [](const Recipe& r) { return r.life.variance; }},
    {"position variance x", [](const ParticleSystem& e) { return e.getPosVar().x; },
     [](const Recipe& r) { return r.positionVariance.x; }},
    {"position variance y", [](const ParticleSystem& e) { return e.getPosVar().y; },
     [](const Recipe& r) { return r.positionVariance.y; }},
    {"start spin", [](const ParticleSystem& e) { return e.getStartSpin(); },
     [](const Recipe& r) { return r.startSpin.value; }},
    {"start spin variance", [](const ParticleSystem& e) { return e.getStartSpinVar(); },
     [](const Recipe& r) { return r.startSpin.variance; }},
    {"end spin", [](const ParticleSystem& e) { return e.getEndSpin(); }, [](const Recipe& r) { return r.endSpin.value; }},
    {"end spin variance", [](const ParticleSystem& e) { return e.getEndSpinVar(); },
     [](const Recipe& r) { return r.endSpin.variance; }},
};

// std::get throws std::bad_variant_access when the recipe holds the other motion. The recipe side
// of a mode's own list may therefore be called only with a recipe of that mode.
GeneratedEffect::GravityMotion gravityOf(const Recipe& r) { return std::get<GeneratedEffect::GravityMotion>(r.motion); }
GeneratedEffect::RadiusMotion radiusOf(const Recipe& r) { return std::get<GeneratedEffect::RadiusMotion>(r.motion); }

// Parameters only the gravity mode sets. For a radius effect the same list is used through its
// made getters alone, to compare with an untouched system.
const std::vector<Parameter> kGravityOnly = {
    {"gravity x", [](const ParticleSystem& e) { return e.getGravity().x; },
     [](const Recipe& r) { return gravityOf(r).gravity.x; }},
    {"gravity y", [](const ParticleSystem& e) { return e.getGravity().y; },
     [](const Recipe& r) { return gravityOf(r).gravity.y; }},
    {"speed", [](const ParticleSystem& e) { return e.getSpeed(); }, [](const Recipe& r) { return gravityOf(r).speed.value; }},
    {"speed variance", [](const ParticleSystem& e) { return e.getSpeedVar(); },
     [](const Recipe& r) { return gravityOf(r).speed.variance; }},
    {"tangential acceleration", [](const ParticleSystem& e) { return e.getTangentialAccel(); },
     [](const Recipe& r) { return gravityOf(r).tangentialAcceleration.value; }},
    {"tangential acceleration variance", [](const ParticleSystem& e) { return e.getTangentialAccelVar(); },
     [](const Recipe& r) { return gravityOf(r).tangentialAcceleration.variance; }},
    {"radial acceleration", [](const ParticleSystem& e) { return e.getRadialAccel(); },
     [](const Recipe& r) { return gravityOf(r).radialAcceleration.value; }},
    {"radial acceleration variance", [](const ParticleSystem& e) { return e.getRadialAccelVar(); },
     [](const Recipe& r) { return gravityOf(r).radialAcceleration.variance; }},
};

// The counterpart for the radius mode. A parameter added to RadiusMotion needs an entry here,
// which then also checks that gravity effects leave it at its default.
const std::vector<Parameter> kRadiusOnly = {
    {"start radius", [](const ParticleSystem& e) { return e.getStartRadius(); },
     [](const Recipe& r) { return radiusOf(r).startRadius.value; }},
    {"start radius variance", [](const ParticleSystem& e) { return e.getStartRadiusVar(); },
     [](const Recipe& r) { return radiusOf(r).startRadius.variance; }},
    {"end radius", [](const ParticleSystem& e) { return e.getEndRadius(); },
     [](const Recipe& r) { return radiusOf(r).endRadius.value; }},
    {"end radius variance", [](const ParticleSystem& e) { return e.getEndRadiusVar(); },
     [](const Recipe& r) { return radiusOf(r).endRadius.variance; }},
    {"rotation per second", [](const ParticleSystem& e) { return e.getRotatePerSecond(); },
     [](const Recipe& r) { return radiusOf(r).rotationPerSecond.value; }},
    {"rotation per second variance", [](const ParticleSystem& e) { return e.getRotatePerSecondVar(); },
     [](const Recipe& r) { return radiusOf(r).rotationPerSecond.variance; }},
};

// Builds on EffectsTest, whose set-up gives each test an empty asset folder and a ball diameter of
// 38. Tests that want a texture file or another diameter set it up themselves before making an
// effect.
class GeneratedEffectTest : public EffectsTest {
protected:
    // For recipes that are expected to work. A false result is reported with the class name but
    // the effect is still returned, so tests that expect a failure call initialise directly
    // instead.
    RefPtr<Blank> make(const Recipe& recipe) {
        RefPtr<Blank> effect = Blank::make();
        EXPECT_TRUE(GeneratedEffect::initialise(effect.get(), recipe)) << recipe.className;
        return effect;
    }
};

TEST_F(GeneratedEffectTest, EveryValueOfARecipeLandsInItsParameterAndTheOtherModeKeepsItsDefaults) {
    // A system initialised without a recipe is the reference for what must stay untouched. Reading
    // the defaults from it spares the test from repeating the engine's numbers.
    RefPtr<Blank> defaults = Blank::make();
    ASSERT_TRUE(defaults->initWithTotalParticles(1));
    // Holds references to the recipes and lists at namespace scope, so they outlive each case and
    // nothing is copied. For each mode, own is the list the recipe must fill and other is the list
    // it must leave alone.
    struct ModeCase {
        const Recipe& recipe;
        ParticleSystem::Mode mode;
        const std::vector<Parameter>& own;
        const std::vector<Parameter>& other;
    };
    for (const ModeCase& c : {ModeCase{kGravity, ParticleSystem::Mode::Gravity, kGravityOnly, kRadiusOnly},
                              ModeCase{kRadius, ParticleSystem::Mode::Radius, kRadiusOnly, kGravityOnly}}) {
        RefPtr<Blank> effect = make(c.recipe);
        EXPECT_EQ(effect->getTotalParticles(), static_cast<unsigned>(c.recipe.totalParticles));
        EXPECT_EQ(effect->getEmitterMode(), c.mode);
        // The list holds pointers because an initializer list cannot hold references, and holding
        // the vectors by value would copy them.
        for (const std::vector<Parameter>* parameters : {&kCommon, &c.own}) {
            for (const Parameter& p : *parameters) {
                // Exact equality is right here: the values are expected to be handed over without
                // arithmetic, so even the last bit must agree with the recipe.
                EXPECT_EQ(p.made(*effect), p.recipe(c.recipe)) << c.recipe.className << ": " << p.name;
            }
        }
        // Only the made side is called. The recipe side would ask the variant for the motion it
        // does not hold and throw.
        for (const Parameter& p : c.other) {
            EXPECT_EQ(p.made(*effect), p.made(*defaults)) << c.recipe.className << ": " << p.name;
        }
        EXPECT_FALSE(effect->getRotationIsDir());
        EXPECT_EQ(effect->getPositionType(), defaults->getPositionType());
        EXPECT_EQ(effect->getSourcePosition(), defaults->getSourcePosition());
        // What every effect shares: blending by source alpha, colours not premultiplied, y flipped.
        EXPECT_EQ(effect->getBlendFunc().src, 770u);
        EXPECT_EQ(effect->getBlendFunc().dst, 771u);
        EXPECT_FALSE(effect->isOpacityModifyRGB());
        EXPECT_EQ(effect->getYCoordFlipped(), 1);
        // Particles over life, never over life and its variance.
        EXPECT_EQ(effect->getEmissionRate(), static_cast<float>(c.recipe.totalParticles) / c.recipe.life.value);
    }
}

// Uses one recipe of each Sizes choice under the same changed diameter, so that the recipe's
// choice alone explains the different results.
TEST_F(GeneratedEffectTest, OnlyARecipeScaledToTheBallScalesItsSizesAndNeverTheirVariances) {
    // Set after the fixture's 38 and before the effects are made: 57 / 38 = 1.5. The gravity
    // recipe's sizes 4 and 6 become 6 and 9 while their variances stay 5 and 7; the radius recipe
    // keeps 34 and 36. The factor is exact in binary, so equality needs no tolerance.
    SharedMembers::getInstance()->m_ballDiameter = 57.0;  // a factor of 1.5
    for (const Recipe* recipe : {&kGravity, &kRadius}) {
        RefPtr<Blank> effect = make(*recipe);
        const float factor = recipe->sizes == GeneratedEffect::Sizes::ScaledToBall ? 1.5f : 1.f;
        EXPECT_EQ(effect->getStartSize(), recipe->startSize.value * factor) << recipe->className;
        EXPECT_EQ(effect->getEndSize(), recipe->endSize.value * factor) << recipe->className;
        EXPECT_EQ(effect->getStartSizeVar(), recipe->startSize.variance) << recipe->className;
        EXPECT_EQ(effect->getEndSizeVar(), recipe->endSize.variance) << recipe->className;
    }
}

// Walks through the texture sources in their order of preference. The embedded picture is 6 pixels
// wide and the one written to a file is 3, so the width of the loaded texture tells which source
// was used.
TEST_F(GeneratedEffectTest, TextureComesFromTheFileElseTheEmbeddedImageElseIsReported) {
    const std::string embedded = engine::testing::TestEncoding::base64(
        engine::testing::TestEncoding::gzip(engine::testing::TestImages::png(6, 6)));
    // Copies of the gravity recipe that differ only in their picture. This one also gets another
    // file name, for which the test never writes a file, so only its embedded image can supply a
    // texture.
    Recipe withImage = kGravity;
    withImage.textureFile = "embedded_test.png";
    withImage.embeddedTexture = embedded;
    // Keeps the file name gravity_test.png, so the same recipe serves twice: it fails while that
    // file is absent and works once the file is there.
    Recipe brokenImage = kGravity;
    brokenImage.embeddedTexture = "H4sI!!!!";

    {
        LogCapture log;
        // A missing picture is not a failure of the effect: make still expects initialise to
        // return true, the texture stays null and exactly one line is logged.
        RefPtr<Blank> plain = make(kGravity);
        EXPECT_EQ(plain->getTexture(), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 finds the text only at the very start, so this checks the prefix
        // and leaves the detail inside the brackets open.
        EXPECT_EQ(log.lines()[0].message.rfind("gravity_test: error loading the texture (", 0), 0u);
    }
    {
        LogCapture log;
        RefPtr<Blank> fallback = make(withImage);
        ASSERT_NE(fallback->getTexture(), nullptr);
        EXPECT_EQ(fallback->getTexture()->getPixelsWide(), 6);
        EXPECT_TRUE(log.lines().empty());
    }
    {
        LogCapture log;
        RefPtr<Blank> broken = Blank::make();
        // Unlike a missing picture, an embedded image that cannot be decoded makes initialise
        // return false, with its own message.
        EXPECT_FALSE(GeneratedEffect::initialise(broken.get(), brokenImage));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].message.rfind("gravity_test: error decoding textureImageData (", 0), 0u);
    }
    // With its file present the embedded image, even a broken one, is never read.
    engine::testing::TestImages::write(assets.file("gravity_test.png"), engine::testing::TestImages::png(3, 3));
    // The cast gives both list elements the same type. kGravity is const and brokenImage is not,
    // and the element type could not be deduced from two different pointer types.
    for (const Recipe* recipe : {&kGravity, static_cast<const Recipe*>(&brokenImage)}) {
        LogCapture log;
        RefPtr<Blank> fromFile = make(*recipe);
        ASSERT_NE(fromFile->getTexture(), nullptr);
        EXPECT_EQ(fromFile->getTexture()->getPixelsWide(), 3);
        EXPECT_TRUE(log.lines().empty());
    }
}

// Zero particles are refused by the system's own initialisation. The effect must then report false
// and have no texture.
TEST_F(GeneratedEffectTest, ARecipeThatCannotInitialiseTheSystemMakesNoEffect) {
    Recipe empty = kRadius;
    empty.totalParticles = 0;
    RefPtr<Blank> effect = Blank::make();
    LogCapture log;
    EXPECT_FALSE(GeneratedEffect::initialise(effect.get(), empty));
    EXPECT_EQ(effect->getTexture(), nullptr);
}

}  // namespace
