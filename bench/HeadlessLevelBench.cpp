// A whole level (LevelX10) played by the headless player at 1/60 s ticks, from fill to its end;
// the rate counter gives the virtual seconds played per real second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BubbleFrames.h"
#include "FakeLevelScene.h"
#include "FreshStore.h"
#include "HeadlessPlayer.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BoardProtocol.h"
#include "board/Boost.h"
#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/LevelX10.h"

namespace {

void BM_PlayLevelX10(benchmark::State& state) {
    engine::testing::FreshStore fresh;
    engine::setLogSink([](const engine::LogLine&) {});
    BubbleFrames::install();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    engine::HeadlessRunner runner;
    runner.step();
    double virtualSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        srand48(12345);
        BoardProtocol::resetColorMemory();
        LevelX10 level;
        auto scene = std::make_unique<FakeLevelScene>();
        engine::Director::getInstance()->getRunningScene()->addChild(scene->GetRoot());
        Boost bombs(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
        Boost fireballs(BoostFireball, nullptr, Boost::KeyFor(BoostFireball));
        auto* mode = new ArcadeBubblesMode(scene.get(), scene.get(), &level, {{BoostBomb, &bombs}, {BoostFireball, &fireballs}});
        scene->SetMode(mode);
        scene->GetRopeManager()->m_mode = mode;
        level.SetLevel(scene.get());
        HeadlessPlayer player(*scene, *mode, runner, 1);
        won += player.play(200, 20, 5) ? 1 : 0;
        virtualSeconds += player.virtualSeconds();
        runner.advance(11.f);
        virtualSeconds += 11.0;
        scene->SetMode(nullptr);
        scene->GetRopeManager()->m_mode = nullptr;
        mode->release();
        scene->GetRoot()->removeFromParentAndCleanup(true);
    }
    state.counters["virtual_s_per_real_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
    state.counters["won"] = won / static_cast<double>(state.iterations());
    engine::setLogSink({});
}
BENCHMARK(BM_PlayLevelX10)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
