// One headless frame of 20 live particle systems of 100 particles each: emission, motion of every
// particle and the quads drawing would upload.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Scene.h"

// Builds the scene once outside the timed loop, runs it for a simulated second to fill it, then
// times single runner steps together with a short walk over the children that counts live
// particles. The Director is reset on entry and exit, so the repetitions don't inherit each
// other's scene.
static void BM_FrameWith20ParticleSystems(benchmark::State& state) {
    engine::Director::resetInstance();
    srand48(1);
    engine::HeadlessRunner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    for (int i = 0; i < 20; ++i) {
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::createWithTotalParticles(100);
        // Endless, and born faster than they die, so every system stays full of live particles.
        system->setDuration(engine::ParticleSystem::kDurationInfinity);
        system->setLife(2.f);
        system->setLifeVar(0.5f);
        system->setEmissionRate(1000.f);
        // Even indices get Gravity and odd ones Radius, ten systems of each, so one frame covers
        // both motion paths.
        system->setEmitterMode(i % 2 == 0 ? engine::ParticleSystem::Mode::Gravity
                                          : engine::ParticleSystem::Mode::Radius);
        system->setGravity({0.f, -200.f});
        system->setSpeed(150.f);
        system->setSpeedVar(50.f);
        system->setRadialAccel(20.f);
        system->setTangentialAccel(10.f);
        system->setStartRadius(40.f);
        system->setRotatePerSecond(180.f);
        system->setAngleVar(180.f);
        system->setStartSize(20.f);
        system->setStartSizeVar(5.f);
        system->setEndSize(4.f);
        system->setStartSpinVar(90.f);
        system->setEndSpin(180.f);
        system->setStartColor({1.f, 0.8f, 0.4f, 1.f});
        system->setEndColor({1.f, 0.2f, 0.f, 0.f});
        system->setPosition(36.f * static_cast<float>(i), 640.f);
        scene->addChild(system);
    }
    // At 1000 births a second, 100 particles need about 0.1 s, well under the shortest life of 1.5
    // s, so timing starts with full systems.
    runner.advance(1.f);
    size_t live = 0;
    for (auto _ : state) {
        runner.step();
        // Restarted each frame, so the counter reports the last frame's total, at most 2000, and
        // not a sum over iterations.
        live = 0;
        for (engine::Node* child : scene->getChildren()) {
            // The unchecked cast relies on the scene holding nothing but these systems; another
            // kind of child would make it undefined behaviour.
            live += static_cast<engine::ParticleSystemQuad*>(child)->getParticleCount();
        }
    }
    state.counters["particles"] = static_cast<double>(live);
    engine::Director::resetInstance();
}
BENCHMARK(BM_FrameWith20ParticleSystems)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

BENCHMARK_MAIN();
