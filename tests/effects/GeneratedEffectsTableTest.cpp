// Every emitter value of every generated effect, against the tables the effects were designed from:
// rows are parameters, columns are effects, as in the design tables (sizes at the design diameter).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestImages.h"
#include "effects/EffectsTest.h"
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
#include "engine/FileUtils.h"
#include "engine/RefPtr.h"

using engine::Color4F;
using engine::Vec2;
using PS = engine::ParticleSystem;

namespace {

using Factory = engine::ParticleSystemQuad* (*)();
using Getter = std::function<float(const PS&)>;

// A named way to make one effect. Its position in its list is also its column in the rows below,
// so the two must be changed together.
struct Effect {
    const char* name;
    Factory create;
};

// Column order for the gravity rows. Each lambda's declared return type converts the class's own
// pointer to ParticleSystemQuad; a plain function pointer with another return type would not
// convert to Factory. The lambdas capture nothing, which is what lets them become function
// pointers.
const std::vector<Effect> kGravityEffects = {
    {"cannon_blow", [] () -> engine::ParticleSystemQuad* { return cannon_blow::createGenerated(); }},
    {"cannon_change", [] () -> engine::ParticleSystemQuad* { return cannon_change::createGenerated(); }},
    {"coin_part", [] () -> engine::ParticleSystemQuad* { return coin_part::createGenerated(); }},
    {"fireworks", [] () -> engine::ParticleSystemQuad* { return fireworks::createGenerated(); }},
    {"hearts_change_needfix", [] () -> engine::ParticleSystemQuad* { return hearts_change_needfix::createGenerated(); }},
    {"new_star_spark", [] () -> engine::ParticleSystemQuad* { return new_star_spark::createGenerated(); }},
    {"reg_cannon", [] () -> engine::ParticleSystemQuad* { return reg_cannon::createGenerated(); }},
    {"water_splash", [] () -> engine::ParticleSystemQuad* { return water_splash::createGenerated(); }},
};

// Column order for the radius rows: the second number of a row belongs to circ_stars, so its start
// radius is 70 and its end radius 72.32628.
const std::vector<Effect> kRadiusEffects = {
    {"burn_anim", [] () -> engine::ParticleSystemQuad* { return burn_anim::createGenerated(); }},
    {"circ_stars", [] () -> engine::ParticleSystemQuad* { return circ_stars::createGenerated(); }},
    {"moving_magic", [] () -> engine::ParticleSystemQuad* { return moving_magic::createGenerated(); }},
};

// Turns a getter that returns a float into a Getter. The class is deduced because the type of a
// member pointer names the class that declares the function, which may be a base of
// ParticleSystem; the call still works on the derived object.
template <typename C>
Getter get(float (C::*getter)() const) {
    return [getter](const PS& s) { return (s.*getter)(); };
}
// The same for getters that return a structure by const reference, with a second member pointer
// picking one float. get(&PS::getGravity, &Vec2::y) thus reads the y part of the gravity.
template <typename C, typename V>
Getter get(const V& (C::*getter)() const, float V::*member) {
    return [getter, member](const PS& s) { return (s.*getter)().*member; };
}
// The particle count is an integer, so it needs its own conversion to fit the float rows. Counts
// of this size, at most 500, are exact in a float.
const Getter total = [](const PS& s) { return static_cast<float>(s.getTotalParticles()); };

// One parameter across a list of effects. A row has either one number per effect or a single
// number that applies to all of them.
struct Row {
    const char* parameter;
    Getter value;
    std::vector<double> expected;  // one per effect, in the order of its table
};

// Read down a column for one effect: the seventh is reg_cannon, with 13 particles, gravity y -100
// and speed 95.8369. The coin_part and new_star_spark columns are equal in each row, so mixing up
// those two effects would pass here and show only in the texture test. A new gravity effect needs
// a number in each row, at the place it takes in the effect list.
const std::vector<Row> kGravityRows = {
    {"total particles", total, {500, 30, 73, 184, 4, 73, 13, 12}},
    {"position x", get(&PS::getPosition, &Vec2::x), {160, 0, 0, 0, 160, 0, 0, 0}},
    {"position y", get(&PS::getPosition, &Vec2::y), {240, 0, 0, 0, 240, 0, 0, 0}},
    {"duration", get(&PS::getDuration), {0, 0.5, 0.05, -1, 0.4, 0.05, 0.1, 0.1}},
    {"gravity x", get(&PS::getGravity, &Vec2::x), {0, 0, 0, 39.47, 0, 0, 0, 0}},
    {"gravity y", get(&PS::getGravity, &Vec2::y), {0, 0, 0, -298.3307, 0, 0, -100, -250}},
    {"speed", get(&PS::getSpeed), {154.81, 0, 190.79, 190.79, 94.71319, 190.79, 95.8369, 75}},
    {"speed variance", get(&PS::getSpeedVar), {48.47, 0, 111.84, 111.84, 43.07577, 111.84, 0, 100}},
    {"tangential acceleration", get(&PS::getTangentialAccel), {0, 0, 0, 0, 144.3708, 0, 0, 0}},
    {"tangential acceleration variance", get(&PS::getTangentialAccelVar), {0, 0, 0, 0, -187.6069, 0, 0, 0}},
    {"radial acceleration", get(&PS::getRadialAccel), {0, 0, 0, 0, -57.04187, 0, 109.4819, 0}},
    {"radial acceleration variance", get(&PS::getRadialAccelVar), {0, 0, 0, 0, 17.55139, 0, 0, 0}},
    {"angle", get(&PS::getAngle), {89.9, 86.3, 0, 0, 113.9159, 0, 90, 0}},
    {"angle variance", get(&PS::getAngleVar), {36.97667, 360, 360, 180, 175.6175, 360, 39.53222, 360}},
    {"position variance x", get(&PS::getPosVar, &Vec2::x), {0, 0, 0, 0, 0, 0, 0, 0}},
    {"position variance y", get(&PS::getPosVar, &Vec2::y), {4, -64, 0, 0, 0, 0, 0, 0}},
    {"life", get(&PS::getLife), {0.07, 0.231783, 0.05, 0.1, 0.720858, 0.05, 0.390487, 0.45}},
    {"life variance", get(&PS::getLifeVar), {0.5805, 0, 0.8571914, 1.3, 0.3847389, 0.8571914, 0, 0}},
    {"start size", get(&PS::getStartSize), {7.84, 50.66, 37.26708, 37.26708, 10, 37.26708, 20, 39}},
    {"start size variance", get(&PS::getStartSizeVar), {5.37, 0, 30.32, 30.32, 5, 30.32, 5.37, 0}},
    {"end size", get(&PS::getEndSize), {0, 225.16, 0, 0, 5, 0, 3, 0}},
    {"end size variance", get(&PS::getEndSizeVar), {0, 99.08075, 0, 0, 20, 0, 5, 0}},
    {"start colour r", get(&PS::getStartColor, &Color4F::r), {1, 0.9302781, 0.9344695, 0.9173115, 0.4017226, 0.9344695, 0.7414181, 0.619642}},
    {"start colour g", get(&PS::getStartColor, &Color4F::g), {0.1491314, 0.9031025, 0.8891193, 0.6300698, 0.8057718, 0.8891193, 0.7530884, 0.7427453}},
    {"start colour b", get(&PS::getStartColor, &Color4F::b), {0, 0.7320374, 0.5644045, 0.4334849, 0.2193477, 0.5644045, 0.7467924, 0.9027752}},
    {"start colour a", get(&PS::getStartColor, &Color4F::a), {1, 0.1, 0.74, 1, 0.5, 0.74, 1, 1}},
    {"start colour variance r", get(&PS::getStartColorVar, &Color4F::r), {1, 0, 0.1734521, 0.9772904, 0, 0.1734521, 0, 0}},
    {"start colour variance g", get(&PS::getStartColorVar, &Color4F::g), {0, 0, 0, 0.2, 0, 0, 0, 0}},
    {"start colour variance b", get(&PS::getStartColorVar, &Color4F::b), {0, 0, 0, 0.2, 0, 0, 0, 0}},
    {"start colour variance a", get(&PS::getStartColorVar, &Color4F::a), {1, 0, 1, 1, 0.06857342, 1, 0, 0}},
    {"end colour r", get(&PS::getEndColor, &Color4F::r), {1, 1, 0.9412066, 0, 0.4014461, 0.9412066, 0.4669525, 0.5102102}},
    {"end colour g", get(&PS::getEndColor, &Color4F::g), {0.1491314, 0.941618, 0.9412286, 0, 0.7619299, 0.9412286, 0.4506417, 0.9221548}},
    {"end colour b", get(&PS::getEndColor, &Color4F::b), {0, 0.8771955, 0.9412168, 0, 0.3203508, 0.9412168, 0.4786682, 0.9387723}},
    {"end colour a", get(&PS::getEndColor, &Color4F::a), {1, 0, 0.75, 0.98, 1, 0.75, 1, 1}},
    {"end colour variance r", get(&PS::getEndColorVar, &Color4F::r), {1, 0, 0, 0, 0.04607235, 0, 0, 0}},
    {"end colour variance g", get(&PS::getEndColorVar, &Color4F::g), {0, 0, 0, 0, 0.06723566, 0, 0, 0}},
    {"end colour variance b", get(&PS::getEndColorVar, &Color4F::b), {0, 0, 0, 0, 0.05953018, 0, 0, 0}},
    {"end colour variance a", get(&PS::getEndColorVar, &Color4F::a), {1, 0, 0.5186093, 0, 0.09053938, 0.5186093, 0, 0}},
    {"start spin", get(&PS::getStartSpin), {0, 0, 0, 0, 0, 0, 0, 0}},
    {"start spin variance", get(&PS::getStartSpinVar), {0, 0, 109.6002, 0, 0, 109.6002, 0, 113.8801}},
    {"end spin", get(&PS::getEndSpin), {0, 0, 0, 0, 10, 0, 0, 0}},
    {"end spin variance", get(&PS::getEndSpinVar), {0, 0, 115.6444, 0, 10, 115.6444, 0, 0}},
};

// Three columns, in the order burn_anim, circ_stars, moving_magic. The last two share many values,
// such as the start size of 49.26 and the rotation of 168.454, and differ in their radii, particle
// count and life: moving_magic goes from 23.17061 to 0 within half a second.
const std::vector<Row> kRadiusRows = {
    {"total particles", total, {7, 3, 5}},
    {"position x", get(&PS::getPosition, &Vec2::x), {0, 0, 0}},
    {"position y", get(&PS::getPosition, &Vec2::y), {0, 0, 0}},
    {"duration", get(&PS::getDuration), {0.5, -1, -1}},
    {"start radius", get(&PS::getStartRadius), {0, 70, 23.17061}},
    {"start radius variance", get(&PS::getStartRadiusVar), {0, 0, 7.254464}},
    {"end radius", get(&PS::getEndRadius), {25, 72.32628, 0}},
    {"end radius variance", get(&PS::getEndRadiusVar), {0, 0, 0}},
    {"rotation per second", get(&PS::getRotatePerSecond), {234.47, 168.454, 168.454}},
    {"rotation per second variance", get(&PS::getRotatePerSecondVar), {111.32, 0, 0}},
    {"angle", get(&PS::getAngle), {0, 0, 0}},
    {"angle variance", get(&PS::getAngleVar), {360, 74.25175, 360}},
    {"position variance x", get(&PS::getPosVar, &Vec2::x), {0, 55, 10}},
    {"position variance y", get(&PS::getPosVar, &Vec2::y), {0, 0, 10}},
    {"life", get(&PS::getLife), {0.524614, 3, 0.5}},
    {"life variance", get(&PS::getLifeVar), {0, 0, 0}},
    {"start size", get(&PS::getStartSize), {35.05479, 49.26, 49.26}},
    {"start size variance", get(&PS::getStartSizeVar), {10.53, 0, 0}},
    {"end size", get(&PS::getEndSize), {3.95, 49, 0}},
    {"end size variance", get(&PS::getEndSizeVar), {0, 0, 0}},
    {"start colour r", get(&PS::getStartColor, &Color4F::r), {0.9893178, 0.9999928, 0.9999928}},
    {"start colour g", get(&PS::getStartColor, &Color4F::g), {0.989341, 1, 1}},
    {"start colour b", get(&PS::getStartColor, &Color4F::b), {0.9893286, 1, 1}},
    {"start colour a", get(&PS::getStartColor, &Color4F::a), {0.81, 0.73, 0.73}},
    {"start colour variance r", get(&PS::getStartColorVar, &Color4F::r), {0, 0, 0}},
    {"start colour variance g", get(&PS::getStartColorVar, &Color4F::g), {0, 0, 0}},
    {"start colour variance b", get(&PS::getStartColorVar, &Color4F::b), {0, 0, 0}},
    {"start colour variance a", get(&PS::getStartColorVar, &Color4F::a), {0, 0, 0}},
    {"end colour r", get(&PS::getEndColor, &Color4F::r), {0.9107869, 0.9952754, 0.9952754}},
    {"end colour g", get(&PS::getEndColor, &Color4F::g), {0.9191751, 0.9990664, 0.9990664}},
    {"end colour b", get(&PS::getEndColor, &Color4F::b), {0.9193385, 0.9872926, 0.9872926}},
    {"end colour a", get(&PS::getEndColor, &Color4F::a), {0, 0, 0}},
    {"end colour variance r", get(&PS::getEndColorVar, &Color4F::r), {0, 0, 0}},
    {"end colour variance g", get(&PS::getEndColorVar, &Color4F::g), {0, 0, 0}},
    {"end colour variance b", get(&PS::getEndColorVar, &Color4F::b), {0, 0, 0}},
    {"end colour variance a", get(&PS::getEndColorVar, &Color4F::a), {0, 0, 0}},
    {"start spin", get(&PS::getStartSpin), {0, 0, 0}},
    {"start spin variance", get(&PS::getStartSpinVar), {20.57842, 0, 0}},
    {"end spin", get(&PS::getEndSpin), {0, 100, 100}},
    {"end spin variance", get(&PS::getEndSpinVar), {485.2873, 0, 0}},
};

// Settings every effect shares, and the other mode's parameters left at the engine's defaults.
const std::vector<Row> kSharedRows = {
    {"blend source", [](const PS& s) { return static_cast<float>(s.getBlendFunc().src); }, {770}},
    {"blend destination", [](const PS& s) { return static_cast<float>(s.getBlendFunc().dst); }, {771}},
    {"opacity modifies colour", [](const PS& s) { return s.isOpacityModifyRGB() ? 1.f : 0.f; }, {0}},
    {"y flip", [](const PS& s) { return static_cast<float>(s.getYCoordFlipped()); }, {1}},
    {"position type free", [](const PS& s) { return s.getPositionType() == PS::PositionType::Free ? 1.f : 0.f; }, {1}},
    {"source position x", get(&PS::getSourcePosition, &Vec2::x), {0}},
    {"source position y", get(&PS::getSourcePosition, &Vec2::y), {0}},
};
// Flags and modes are turned into 1 or 0 so that they fit the same float rows. Each row has one
// number, which check applies to all the gravity effects.
const std::vector<Row> kGravityDefaults = {
    {"gravity mode", [](const PS& s) { return s.getEmitterMode() == PS::Mode::Gravity ? 1.f : 0.f; }, {1}},
    {"rotation follows direction", [](const PS& s) { return s.getRotationIsDir() ? 1.f : 0.f; }, {0}},
    {"start radius", get(&PS::getStartRadius), {0}},
    {"end radius", get(&PS::getEndRadius), {0}},
    {"rotation per second", get(&PS::getRotatePerSecond), {0}},
};
// The first row confirms the mode and the others confirm that gravity, speed and radial
// acceleration stay at zero in it.
const std::vector<Row> kRadiusDefaults = {
    {"radius mode", [](const PS& s) { return s.getEmitterMode() == PS::Mode::Radius ? 1.f : 0.f; }, {1}},
    {"gravity x", get(&PS::getGravity, &Vec2::x), {0}},
    {"gravity y", get(&PS::getGravity, &Vec2::y), {0}},
    {"speed", get(&PS::getSpeed), {0}},
    {"radial acceleration", get(&PS::getRadialAccel), {0}},
};

const std::vector<std::pair<std::string, std::string>> kTextureFiles = {
    {"cannon_blow", "smoke_particle.png"},
    {"cannon_change", "stars_magic_particle.png"},
    {"coin_part", "coin-particle.png"},
    {"fireworks", "fireworks.png"},
    {"hearts_change_needfix", "hearts_change_needfix.png"},
    {"new_star_spark", "stars_magic_particle.png"},
    {"reg_cannon", "particles_reg_cannon.png"},
    {"water_splash", "water_splash.png"},
    {"burn_anim", "smoke_particle.png"},
    {"circ_stars", "star_particle.png"},
    {"moving_magic", "star_particle.png"},
};

// Adds the texture files to the EffectsTest set-up and shares one comparison loop. The ball
// diameter stays at 38 throughout, so sizes scaled to the ball come out as the tables give them:
// coin_part keeps 37.26708.
class GeneratedEffectsTableTest : public EffectsTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since it prepares the game state and points the
        // search path at the folder that is filled next. The pictures must be there before a test
        // creates its first effect.
        EffectsTest::SetUp();
        for (const auto& [effect, file] : kTextureFiles) {
            // A file named twice in the list is simply written again with the same kind of
            // picture. The size of 16 by 16 is what the texture test expects back.
            engine::testing::TestImages::write(assets.file(file), engine::testing::TestImages::png(16, 16));
        }
    }

    // Creates each effect once per call and compares it with all the given rows. A test calls this
    // several times with the same effects, so the values are read from fresh effects each time and
    // no row depends on an earlier call.
    void check(const std::vector<Effect>& effects, const std::vector<Row>& rows) {
        for (size_t column = 0; column < effects.size(); ++column) {
            // The handle keeps the effect alive while its rows are read and lets go of it before
            // the next column.
            engine::RefPtr<engine::ParticleSystemQuad> effect = effects[column].create();
            // A null effect ends this call, since there would be nothing to read. The assertion
            // returns only from this helper, so the test's later calls still run.
            ASSERT_TRUE(effect) << effects[column].name;
            for (const Row& row : rows) {
                // A single number stands for all columns, and this is unambiguous because both
                // effect lists have more than one entry. In a longer row, at throws if the column
                // has no number, so a row that is too short cannot pass unnoticed.
                const double expected = row.expected.size() == 1 ? row.expected[0] : row.expected.at(column);
                // The tables hold doubles while the effects hold floats, so the expected number is
                // narrowed before an exact comparison. Without the cast a value such as 0.05 would
                // differ, because its nearest float and its nearest double are not equal.
                EXPECT_EQ(row.value(*effect), static_cast<float>(expected))
                    << effects[column].name << ": " << row.parameter;
            }
        }
    }
};

// Three passes over the same effects: their own columns, the settings shared by both modes, and
// the radius parameters they must leave alone.
TEST_F(GeneratedEffectsTableTest, GravityEffectsHoldEveryValueOfTheirTable) {
    check(kGravityEffects, kGravityRows);
    check(kGravityEffects, kSharedRows);
    check(kGravityEffects, kGravityDefaults);
}

// The same three passes for the radius effects, with the gravity parameters as the ones left
// alone.
TEST_F(GeneratedEffectsTableTest, RadiusEffectsHoldEveryValueOfTheirTable) {
    check(kRadiusEffects, kRadiusRows);
    check(kRadiusEffects, kSharedRows);
    check(kRadiusEffects, kRadiusDefaults);
}

TEST_F(GeneratedEffectsTableTest, EachEffectTakesItsTextureFile) {
    // Works on a joined copy because the file list covers both modes in one sequence.
    std::vector<Effect> all = kGravityEffects;
    all.insert(all.end(), kRadiusEffects.begin(), kRadiusEffects.end());
    for (const auto& [name, file] : kTextureFiles) {
        // The init-capture is needed because a lambda cannot portably capture a structured binding
        // by name before C++20. Comparing a std::string with the C string compares the text and
        // not the pointers.
        const auto effect = std::find_if(all.begin(), all.end(), [&name = name](const Effect& e) { return name == e.name; });
        ASSERT_NE(effect, all.end()) << name;
        engine::RefPtr<engine::ParticleSystemQuad> system = effect->create();
        // Both parts are checked before the texture is used: the effect must exist and must have
        // loaded a texture, or the lines below would dereference null.
        ASSERT_TRUE(system && system->getTexture()) << name;
        // The path tells which file was taken, resolved through the same search path the fixture
        // set. All the pictures have the same size, so the width below only confirms that the
        // picture was really read.
        EXPECT_EQ(system->getTexture()->getPath(), engine::FileUtils::getInstance()->fullPathForFilename(file)) << name;
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 16) << name;
    }
}

}  // namespace
