// Entering the map after the game server answered: merging its 1,451 rows (the last-opened-world
// slot and every level) with the stored results, then rebuilding the map's buttons and stars from the
// device's results it showed before (one star on every level, three after the merge). Headless, with
// the game's own asset pack and a fresh store.
#include <benchmark/benchmark.h>

#include "FreshStore.h"
#include "app/FBUserDefault.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/ServerReconciliation.h"

static void BM_ReconcileAndReloadMap(benchmark::State& state) {
    engine::testing::FreshStore store;
    engine::Director::resetInstance();
    engine::HeadlessRunner runner;
    engine::FileUtils::getInstance()->setSearchPaths({std::string(BUBBLES_BUILT_ASSETS)});
    engine::TextureCache::getInstance()->registerManifestEntry(LevelsMapLayer::kPieceImage, engine::Size(768, 1600));
    LevelsMapLayer::PreloadCache();
    FBUserDefault* users = FBUserDefault::getInstance();
    users->setUser("1001");

    engine::Scene* scene = LevelsMapLayer::createScene({});
    scene->setScene();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step(2);
    auto* map = static_cast<LevelsMapLayer*>(scene->getChildren().front());

    // The server is ahead on every level, so each merge writes every row.
    buSMyLevelsData server;
    server.levels.push_back({-1, -1, 7});
    for (int i = 0; i <= ServerReconciliation::kLastIndex; ++i) server.levels.push_back({i, 3, 1000 + i});
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = -1; i <= ServerReconciliation::kLastIndex; ++i) {
            users->setLevelStars(i, i < 0 ? -1 : 1);
            users->setLevelScore(i, i < 0 ? 0 : 10);
        }
        // The map shows the device's results before the merge, as on entry.
        if (state.range(0) == 0) map->ReloadMap();
        state.ResumeTiming();
        const ServerReconciliation::Outcome outcome =
            ServerReconciliation::Apply(server, LevelsFactory::getInstance()->GetGreatestLevel());
        if (state.range(0) == 0) map->ReloadMap();
        benchmark::DoNotOptimize(outcome.uploads.data());
    }
    engine::Director::resetInstance();
}
// Argument 0: the merge and the map's rebuild; 1: the merge alone.
BENCHMARK(BM_ReconcileAndReloadMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
