// One headless frame of a scene with 2,000 nodes, each running a finite move and a repeat-forever
// rotation.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Scene.h"

static void BM_FrameWith2000AnimatedNodes(benchmark::State& state) {
    engine::Director::resetInstance();
    engine::HeadlessRunner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    for (int i = 0; i < 2000; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        // Long enough that the finite move is still running through the whole measurement.
        node->runAction(engine::MoveBy::create(1.0e6f, engine::Vec2(100.f, 50.f)));
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));
    }
    runner.step();
    for (auto _ : state) runner.step();
    state.counters["nodes"] = 2000;
    engine::Director::resetInstance();
}
BENCHMARK(BM_FrameWith2000AnimatedNodes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
