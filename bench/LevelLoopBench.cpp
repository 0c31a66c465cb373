// The loop of a level through the real screens, by touches, on the virtual clock: the map, level 1's
// button, Go in the pre-level popup, the level scene played to its end by the headless player, the
// result popup, its close, and the map again. The time is the real time one such round takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "FreshStore.h"
#include "app/shell/GameApplication.h"
#include "player/HeadlessPlayer.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BoardProtocol.h"
#include "board/LevelInitializer.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/LevelLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LionTutorialLevelLayer.h"

namespace {

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

template <typename T>
T* showing() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
}

// Frames until `ready` holds, at most `seconds` of the virtual clock.
bool runUntil(engine::HeadlessRunner& runner, const std::function<bool()>& ready, float seconds = 60.f) {
    for (float t = 0.f; t < seconds; t += runner.getFrameTime()) {
        if (ready()) return true;
        runner.step();
    }
    return ready();
}

// One round from the map back to a map; false when a screen gave no way on.
bool playRound(engine::HeadlessRunner& runner, int* outcome) {
    LevelsMapLayer* map = nullptr;
    if (!runUntil(runner, [&] {
            map = showing<LevelsMapLayer>();
            return map && map->isSceneBuilt() && !map->isMenuHidden() && !map->isPopupOpen();
        })) {
        return false;
    }
    runner.tap(centreOf(map->getLevelButtons()[0]));
    BasePopUp* popup = map->getPrelevelPopup();
    if (!runUntil(runner, [&] { return popup->m_isOpen && popup->getNumberOfRunningActions() == 0; })) return false;
    runner.tap(centreOf(popup->getChildByName("go_btn")));
    ArcadeLevelLayer* level = nullptr;
    if (!runUntil(runner, [&] {
            level = showing<ArcadeLevelLayer>();
            return level && level->GetArcadeMode() && !level->IsStartLocked() && level->GetArcadeMode()->AcceptsShot();
        })) {
        return false;
    }
    HeadlessPlayer player(*level, *level, *level->GetArcadeMode(), runner, 7);
    player.play(4 * level->GetLevel()->m_shots + 60, 0, 0);
    LevelResultPopup* result = level->GetResultPopup();
    if (!runUntil(runner, [&] { return result->m_isOpen && !result->isClosing(); })) return false;
    *outcome += level->IsLevelWon() ? 1 : 0;
    runner.tap(centreOf(result->getCloseButton()));
    return runUntil(runner, [&] { return showing<LevelsMapLayer>() != nullptr; });
}

void BM_LevelLoop(benchmark::State& state) {
    engine::setLogSink([](const engine::LogLine&) {});
    engine::testing::FreshStore store;
    engine::Director::resetInstance();
    LevelsFactory::resetInstance();
    auto runner = std::make_unique<engine::HeadlessRunner>();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(BUBBLES_BUILT_ASSETS)});
    engine::TextureCache::getInstance()->registerManifestEntry(LevelsMapLayer::kPieceImage, engine::Size(768, 1600));
    LevelsMapLayer::PreloadCache();
    LevelLayer::PreloadCaching();
    ArcadeLevelLayer::PreloadCaching();
    GameApplication::RegisterScenes();
    engine::Random::seed(7);
    srand48(7);
    BoardProtocol::resetColorMemory();
    engine::Scene* map = LevelsMapLayer::createScene({});
    map->setScene();
    engine::Director::getInstance()->runWithScene(map);
    int wins = 0;
    for (auto _ : state) {
        if (!playRound(*runner, &wins)) {
            state.SkipWithError("the loop stopped");
            break;
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    state.counters["wins"] = wins;
    LevelsMapLayer::SetLevelSceneFactory(nullptr);
    runner.reset();
    engine::Director::resetInstance();
    LevelsFactory::resetInstance();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_LevelLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
