/*
 * Drives ParticleSystemQuad through the frame runner and checks its particles and quads after a
 * known number of frames of 1/60 s. The fixture seeds the random generator and runs a scene; a
 * test then builds a system with make(), adjusts it, adds it to that scene and steps. Emission
 * settings must be in place before the step that bears the particles they should affect. Several
 * tests pair a capacity of 1 with a rate of 1000, so that one long-lived particle is born in the
 * first frame and its path can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

class ParticleSystemTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reseeded for each test, so that random spreads do not depend on which tests ran before.
        srand48(7);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();
    }

    // A system with every randomness switched off unless a test sets it.
    RefPtr<ParticleSystemQuad> make(int total, float duration, float life, float rate) {
        // The system comes back outside the scene, so a caller can still set it up before its
        // first update. Equal start and end sizes keep a particle at 10 for its whole life, which
        // puts the corners of its quad 5 from its middle.
        RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::createWithTotalParticles(total);
        system->setDuration(duration);
        system->setLife(life);
        system->setEmissionRate(rate);
        system->setStartSize(10.f);
        system->setEndSize(10.f);
        return system;
    }

    RefPtr<Scene> scene;
};

TEST_F(ParticleSystemTest, RefusesAnEmptyCapacity) {
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(0), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(-3), nullptr);
}

TEST_F(ParticleSystemTest, DefaultsOfANewSystem) {
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::createWithTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5u);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getDuration(), ParticleSystem::kDurationInfinity);
    // With an endless duration and a rate of 0, a new system is active yet emits nothing until a
    // rate is set.
    EXPECT_EQ(system->getEmissionRate(), 0.f);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::alphaPremultiplied());
    EXPECT_FALSE(system->isOpacityModifyRGB());
    EXPECT_EQ(system->getYCoordFlipped(), 1);
    EXPECT_FALSE(system->isAutoRemoveOnFinish());
    EXPECT_EQ(system->getTexture(), nullptr);
}

TEST_F(ParticleSystemTest, AFiniteSystemEmitsFinishesAndRemovesItself) {
    // 100 a second for 0.25 s, each living 0.5 s.
    RefPtr<ParticleSystemQuad> system = make(50, 0.25f, 0.5f, 100.f);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());

    runner.advance(0.2f);
    EXPECT_TRUE(system->isActive());
    // 100 a second for 0.2 s make 20. A frame is worth 1.67 particles, so the count may be off by
    // a fraction of a frame's births, hence the tolerance.
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 20.0, 2.0);
    runner.advance(0.1f);
    EXPECT_FALSE(system->isActive());
    const size_t emitted = system->getParticleCount();
    // Emission stopped at 0.25 s, so 25 were born, well below the capacity of 50, and at 0.3 s
    // none has reached its life of 0.5 s.
    EXPECT_NEAR(static_cast<double>(emitted), 25.0, 2.0);
    EXPECT_EQ(system->getParent(), scene.get());

    runner.advance(0.2f);  // the first ones die, nothing new is born
    EXPECT_LT(system->getParticleCount(), emitted);
    EXPECT_GT(system->getParticleCount(), 0u);
    // The last particle is born near 0.25 s and dies near 0.75 s. The clock stands at 0.5 s here,
    // so a limit of one more second leaves room.
    EXPECT_TRUE(runner.runUntil([&] { return system->getParent() == nullptr; }, 1.f));
    // The scene has let go of the system by now; the local RefPtr keeps it alive for these reads.
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_GE(system->getElapsed(), 0.25f);
}

TEST_F(ParticleSystemTest, AFinishedSystemStaysWithoutAutoRemove) {
    RefPtr<ParticleSystemQuad> system = make(10, 0.1f, 0.1f, 100.f);
    scene->addChild(system.get());
    // Emission ends at 0.1 s and the last particle dies by about 0.2 s, so one second is far past
    // the end.
    runner.advance(1.f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene.get());
}

TEST_F(ParticleSystemTest, ASystemThatNeverEmitsStillRemovesItself) {
    // No particle ever exists here, so removal must not wait for a last one to die: being finished
    // and empty is enough.
    RefPtr<ParticleSystemQuad> system = make(10, 0.f, 1.f, 0.f);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    runner.step(2);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, AnActiveSystemWhoseParticlesAllDiedIsNotRemoved) {
    // Particles live shorter than a frame, so the count drops to 0 every frame while emission goes on.
    RefPtr<ParticleSystemQuad> system = make(10, ParticleSystem::kDurationInfinity, 0.001f, 30.f);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    // Removal needs both an ended emission and an empty system. A life of 0.001 s against a frame
    // of about 0.0167 s gives the second without the first.
    runner.advance(1.f);
    EXPECT_EQ(system->getParent(), scene.get());
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, AnEndlessSystemIsBoundedByItsCapacity) {
    // At 1000 a second the 20 places fill within two frames, and a life of 100 s outlasts the five
    // seconds, so the count can be compared exactly.
    RefPtr<ParticleSystemQuad> system = make(20, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    for (int second = 0; second < 5; ++second) {
        runner.advance(1.f);
        EXPECT_EQ(system->getParticleCount(), 20u);
        EXPECT_TRUE(system->isFull());
        EXPECT_TRUE(system->isActive());
    }
    EXPECT_EQ(system->getQuads().size(), 20u);
    EXPECT_EQ(system->getParent(), scene.get());
}

TEST_F(ParticleSystemTest, ParticlesAdvanceOnlyInARunningScene) {
    RefPtr<ParticleSystemQuad> system = make(10, ParticleSystem::kDurationInfinity, 1.f, 100.f);
    // Time passes for the runner, but the system has no parent yet and must not store up births
    // for later.
    runner.advance(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    scene->addChild(system.get());
    runner.advance(0.5f);
    // Half a second at 100 a second would give 50; the capacity stops it at 10, and none dies
    // within its life of 1 s.
    EXPECT_EQ(system->getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, StopAndReset) {
    RefPtr<ParticleSystemQuad> system = make(100, ParticleSystem::kDurationInfinity, 10.f, 60.f);
    scene->addChild(system.get());
    runner.advance(0.5f);
    const size_t live = system->getParticleCount();
    // About 30 are expected, one a frame. Without this floor the equality after stopSystem() could
    // hold for an empty system.
    ASSERT_GT(live, 20u);
    system->stopSystem();
    runner.advance(0.5f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), live);  // they live on, nothing new is born

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // The reset takes effect at once: particles and quads are gone before another frame runs.
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->getQuads().empty());
    runner.advance(0.5f);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), static_cast<double>(live), 2.0);
}

TEST_F(ParticleSystemTest, ParametersChangedAfterCreationApplyToLaterParticles) {
    RefPtr<ParticleSystemQuad> system = make(40, ParticleSystem::kDurationInfinity, 10.f, 60.f);
    scene->addChild(system.get());
    runner.advance(0.25f);
    // About 15 particles live after 0.25 s. Lowering the capacity drops the surplus immediately,
    // and raising it again only makes room without bringing any back.
    system->setTotalParticles(5);
    EXPECT_EQ(system->getParticleCount(), 5u);
    system->setTotalParticles(30);
    system->setStartSize(2.f);
    // The end size has to change along with the start size: with 10 still set, later particles
    // would grow from 2 towards 10 and the exact comparison below would fail.
    system->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    system->setEmissionRate(600.f);
    runner.advance(0.1f);
    // 600 a second bring 10 a frame, so the 25 free places are filled in about three frames.
    EXPECT_EQ(system->getParticleCount(), 30u);
    // Older particles stand at the front and keep the size they were born with; newer ones are at
    // the back.
    EXPECT_EQ(system->getParticles()[0].size, 10.f);
    EXPECT_EQ(system->getParticles().back().size, 2.f);
}

TEST_F(ParticleSystemTest, DrawnValuesAreClampedWhereTheyWouldBeMeaningless) {
    // One frame at this rate asks for over 1600 births, so the capacity of 200 is the limit from
    // the first step.
    RefPtr<ParticleSystemQuad> system = make(200, ParticleSystem::kDurationInfinity, 0.2f, 100000.f);
    system->setLifeVar(5.f);  // lives drawn from -4.8 to 5.2
    system->setStartColor({0.5f, 0.5f, 0.5f, 0.5f});
    // Drawn channels range from -2.5 to 3.5, so most of them need clamping; the sizes below range
    // from -30 to 50.
    system->setStartColorVar({3.f, 3.f, 3.f, 3.f});
    system->setEndColor({0.5f, 0.5f, 0.5f, 0.5f});
    system->setEndColorVar({-3.f, -3.f, -3.f, -3.f});
    system->setStartSizeVar(40.f);
    system->setEndSizeVar(-40.f);
    scene->addChild(system.get());
    runner.step();
    // Nearly half of the drawn lives are not positive (4.8 of a span of 10), so the bar is set far
    // below the capacity.
    ASSERT_GT(system->getParticleCount(), 50u);
    // Shows that some channel did end at a limit; otherwise the range checks could pass on draws
    // that needed no clamping.
    bool sawClampedColour = false;
    for (const Particle& p : system->getParticles()) {
        EXPECT_GT(p.timeToLive, 0.f);
        EXPECT_GE(p.size, 0.f);
        for (float c : {p.color.r, p.color.g, p.color.b, p.color.a}) {
            EXPECT_GE(c, -1e-4f);
            EXPECT_LE(c, 1.f + 1e-4f);
            sawClampedColour = sawClampedColour || c < 1e-3f || c > 1.f - 1e-3f;
        }
    }
    EXPECT_TRUE(sawClampedColour);
    // A drawn end colour is clamped too: the colour never leaves [0, 1] over a particle's life.
    runner.advance(3.f);
    for (const Particle& p : system->getParticles()) {
        for (float c : {p.color.r, p.color.g, p.color.b, p.color.a}) {
            EXPECT_GE(c, -1e-3f);
            EXPECT_LE(c, 1.f + 1e-3f);
        }
    }
}

TEST_F(ParticleSystemTest, NegativeVariancesSpreadAsPositiveOnes) {
    RefPtr<ParticleSystemQuad> system = make(300, ParticleSystem::kDurationInfinity, 10.f, 100000.f);
    system->setSpeed(100.f);
    system->setSpeedVar(-20.f);
    system->setAngle(90.f);
    system->setAngleVar(-30.f);
    // The getter returns the variance as it was set; the sign matters neither there nor in the
    // spread.
    EXPECT_EQ(system->getSpeedVar(), -20.f);
    scene->addChild(system.get());
    runner.step();
    float lowest = 1e9f, highest = -1e9f;
    for (const Particle& p : system->getParticles()) {
        // The length of the direction is the particle's speed: 100 with a variance of 20 gives 80
        // to 120, and the angles run from 60 to 120 degrees.
        const float speed = p.direction.length();
        const float angle = std::atan2(p.direction.y, p.direction.x) * 180.f / 3.14159265f;
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
        EXPECT_GE(angle, 60.f - 1e-3f);
        EXPECT_LE(angle, 120.f + 1e-3f);
    }
    EXPECT_GE(lowest, 80.f - 1e-3f);
    EXPECT_LE(highest, 120.f + 1e-3f);
    // The bounds above would also hold if a negative variance were ignored and each speed were
    // 100. With 300 draws some must come near both ends.
    EXPECT_LT(lowest, 85.f);
    EXPECT_GT(highest, 115.f);
}

TEST_F(ParticleSystemTest, ASetSeedGivesTheSameRun) {
    auto run = [&] {
        // Seeded inside the run, before anything is emitted, so both runs draw the same sequence.
        srand48(1234);
        RefPtr<ParticleSystemQuad> system = make(30, ParticleSystem::kDurationInfinity, 1.f, 60.f);
        system->setSpeed(50.f);
        system->setSpeedVar(40.f);
        system->setAngleVar(180.f);
        system->setLifeVar(0.5f);
        scene->addChild(system.get());
        runner.advance(0.5f);
        std::vector<float> values;
        for (const Particle& p : system->getParticles()) {
            values.insert(values.end(), {p.position.x, p.position.y, p.timeToLive});
        }
        // Left in the scene, this system would go on emitting in the second run and take numbers
        // from the same sequence.
        system->removeFromParent();
        return values;
    };
    const std::vector<float> first = run();
    // Two empty runs would compare equal as well.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, GravityModeAcceleratesAlongGravity) {
    RefPtr<ParticleSystemQuad> system = make(1, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    system->setGravity({0.f, -100.f});
    system->setSpeed(30.f);  // angle 0: to the right
    scene->addChild(system.get());
    runner.advance(1.f);
    const Particle& p = system->getParticles().at(0);
    // Semi-implicit steps of 1/60 s: x = 30 t, y = -100 t (t + dt) / 2.
    EXPECT_NEAR(p.position.x, 30.f, 0.01f);
    // This gives -50.83, where the exact parabola gives -50. The tolerance is narrow enough to
    // tell the two apart, so the order of updating speed before position is part of what is
    // checked.
    EXPECT_NEAR(p.position.y, -100.f * (1.f + 1.f / 60.f) / 2.f, 0.05f);
    EXPECT_NEAR(p.direction.y, -100.f, 0.01f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheEmitter) {
    RefPtr<ParticleSystemQuad> system = make(1, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    system->setEmitterMode(ParticleSystem::Mode::Radius);
    system->setStartRadius(20.f);
    system->setEndRadius(ParticleSystem::kStartRadiusEqualToEndRadius);
    system->setRotatePerSecond(90.f);
    scene->addChild(system.get());
    runner.advance(1.f);  // 60 steps of 1.5 degrees
    const Particle& p = system->getParticles().at(0);
    // 60 steps of 1.5 degrees make a quarter turn from angle 0, which leaves the particle straight
    // above the emitter at its radius of 20.
    EXPECT_NEAR(p.position.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.position.y, 20.f, 1e-3f);

    system->setEndRadius(0.f);  // shrinks to nothing over the life of later particles
    // The living particle fills the only place for 100 s and keeps its old end radius, so a reset
    // is needed to bear one with the new value. The reference p must not be used after this.
    system->resetSystem();
    runner.advance(50.f);
    // Halfway through a life of 100 s the radius has gone half the way from 20 to 0.
    EXPECT_NEAR(system->getParticles().at(0).radius, 10.f, 0.1f);
}

TEST_F(ParticleSystemTest, QuadsFollowTheParticlesAndTheDrawingFlags) {
    RefPtr<ParticleSystemQuad> system = make(1, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    system->setStartColor({1.f, 0.5f, 0.f, 0.5f});
    system->setEndColor({1.f, 0.5f, 0.f, 0.5f});
    scene->addChild(system.get());
    runner.step();
    ASSERT_EQ(system->getQuads().size(), 1u);
    // Taken as a copy, so it has to be fetched again after the next step.
    ParticleSystemQuad::Quad q = system->getQuads()[0];
    EXPECT_EQ(q.bottomLeft, Vec2(-5.f, -5.f));
    EXPECT_EQ(q.topRight, Vec2(5.f, 5.f));
    // A channel of 0.5 is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(q.color, Color4B(255, 128, 0, 128));
    EXPECT_EQ(q.top, 0.f);
    EXPECT_EQ(q.bottom, 1.f);

    system->setOpacityModifyRGB(true);
    system->setYCoordFlipped(-1);
    EXPECT_EQ(system->getYCoordFlipped(), -1);
    // The particle was born before the flags changed, so its quad must be rebuilt in each step and
    // not just at birth.
    runner.step();
    q = system->getQuads()[0];
    // Colour is now multiplied by the alpha of 0.5: 1 becomes 127.5 and rounds to 128, 0.5 becomes
    // 63.75 and rounds to 64. Alpha itself stays.
    EXPECT_EQ(q.color, Color4B(128, 64, 0, 128));
    EXPECT_EQ(q.top, 1.f);
    EXPECT_EQ(q.bottom, 0.f);

    system->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::additive());
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornWhileGroupedOnesFollow) {
    RefPtr<ParticleSystemQuad> freeSystem = make(1, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    RefPtr<ParticleSystemQuad> grouped = make(1, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    grouped->setPositionType(ParticleSystem::PositionType::Grouped);
    scene->addChild(freeSystem.get());
    scene->addChild(grouped.get());
    runner.step();
    freeSystem->setPosition(100.f, 0.f);
    grouped->setPosition(100.f, 0.f);
    runner.step();
    // In the system's own space: the free particle is left behind, the grouped one moved along.
    EXPECT_EQ(freeSystem->getQuads().at(0).bottomLeft, Vec2(-105.f, -5.f));
    EXPECT_EQ(grouped->getQuads().at(0).bottomLeft, Vec2(-5.f, -5.f));
}

// A free particle stays at its birthplace on the screen also when its emitter is drawn scaled (a star's
// sparks in a popup that slides in): the emitter's move is not scaled up with it.
TEST_F(ParticleSystemTest, FreeParticlesOfAScaledEmitterStayWhereTheyWereBornOnTheScreen) {
    RefPtr<ParticleSystemQuad> system = make(1, ParticleSystem::kDurationInfinity, 100.f, 1000.f);
    system->setScale(5.f);
    scene->addChild(system.get());
    runner.step();
    system->setPosition(100.f, 0.f);
    runner.step();
    // 100 points on the screen are 20 of the system's own at five times the size.
    const Vec2 middle = (system->getQuads().at(0).bottomLeft + system->getQuads().at(0).topRight) * 0.5f;
    // The middle of two opposite corners does not depend on the particle's size, only on its
    // place.
    EXPECT_NEAR(middle.x, -20.f, 1e-3);
    EXPECT_NEAR(middle.y, 0.f, 1e-3);
    // Back on the screen this is 100 + 5 * -20 = 0, the birthplace. An undivided move of -100
    // would land at -400.
    EXPECT_NEAR(system->convertToWorldSpace(middle).x, 0.f, 1e-3);
}

}  // namespace
