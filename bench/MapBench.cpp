// The level map: building the whole map scene (1,450 buttons in 104 bands), one frame of the map
// while it scrolls (headless, and drawn at 720 x 1280 by the software renderer) and one headless frame
// while a finger drags it, with the game's own asset pack and a fresh store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "FrameFloor.h"
#include "FreshStore.h"
#include "app/FBUserDefault.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/ui/ScrollView.h"
#include "scenes/frontend/LevelsMapLayer.h"

namespace {

// Readies the map's assets before any timing starts. The search path and the piece image's
// manifest entry are set before PreloadCache, and both benchmarks call this after resetting the
// director.
void prepare() {
    engine::FileUtils::getInstance()->setSearchPaths({std::string(BUBBLES_BUILT_ASSETS)});
    engine::TextureCache::getInstance()->registerManifestEntry(LevelsMapLayer::kPieceImage, engine::Size(768, 1600));
    LevelsMapLayer::PreloadCache();
}

size_t countNodes(const engine::Node* node) {
    size_t count = 1;
    for (const engine::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

// Creates the map scene and fills it through setScene. The first benchmark times this call; the
// second uses it as setup only.
engine::Scene* buildMap() {
    engine::Scene* scene = LevelsMapLayer::createScene({});
    scene->setScene();
    return scene;
}

}  // namespace

static void BM_BuildLevelMap(benchmark::State& state) {
    engine::testing::FreshStore store;
    engine::Director::resetInstance();
    engine::HeadlessRunner runner;
    prepare();
    for (auto _ : state) {
        // The reference is taken inside the timing and holds the scene until the reset below.
        engine::RefPtr<engine::Scene> scene(buildMap());
        benchmark::DoNotOptimize(scene.get());
        // Letting go of the scene and running a frame afterwards stay untimed, so the result
        // covers building alone.
        state.PauseTiming();
        scene.reset();
        runner.step();
        state.ResumeTiming();
    }
    engine::Director::resetInstance();
}
BENCHMARK(BM_BuildLevelMap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// With argument 1 each frame is also drawn, and the pixels waited for; the counters then give the
// frame's floor (FrameFloor.h).
static void BM_MapFrameWhileScrolling(benchmark::State& state) {
    engine::testing::FreshStore store;
    engine::Director::resetInstance();
    engine::HeadlessRunner runner;
    prepare();
    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
    if (state.range(0) == 1) {
        canvas = engine::sdl::SdlCanvas::create(720, 1280, engine::Director::getInstance()->getWinSize());
        if (!canvas) {
            state.SkipWithError("no canvas");
            return;
        }
        canvas->renderer().install();
    }
    engine::Scene* scene = buildMap();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step(2);
    auto* map = static_cast<LevelsMapLayer*>(scene->getChildren().front());
    engine::ui::ScrollView* view = map->getScrollView();
    const float bottom = view->getViewSize().height - map->getMapContainer()->getContentSize().height;
    float offset = 0.f;
    if (canvas) canvas->renderer().takeLayerPixelCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        offset -= 40.f;
        if (offset < bottom) offset = 0.f;
        view->setContentOffset(engine::Vec2(0.f, offset));
        runner.step();
        if (canvas) benchmark::DoNotOptimize(canvas->pixel(360, 640));
    }
    if (canvas) {
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        bench::reportFloor(state, static_cast<size_t>(static_cast<double>(canvas->renderer().takeLayerPixelCount()) / frames),
                           ms / frames);
    }
    engine::Director::resetInstance();
    canvas.reset();
}
BENCHMARK(BM_MapFrameWhileScrolling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One headless frame of a finger dragging the map up and down (a touch moved, then the frame), with the
// first `range(0)` levels finished with three stars: the map then holds a star for each. With
// `range(1)` 0 the frame is not walked for drawing, as in the headless game.
static void BM_MapDragFrame(benchmark::State& state) {
    engine::testing::FreshStore store;
    engine::Director::resetInstance();
    engine::HeadlessRunner runner;
    prepare();
    FBUserDefault* progress = FBUserDefault::getInstance();
    for (int i = 0; i < state.range(0); ++i) {
        progress->setLevelStars(i, 3);
        progress->setLevelScore(i, 1000);
    }
    engine::Director::getInstance()->setWalksUnseenFrames(state.range(1) != 0);
    engine::Scene* scene = buildMap();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step(2);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Vec2 at(window.width / 2.f, window.height / 2.f);
    runner.touchDown(at);
    runner.step();
    float direction = 1.f;
    int moves = 0;
    for (auto _ : state) {
        if (++moves % 40 == 0) direction = -direction;
        at.y += 8.f * direction;
        runner.touchMove(at);
        runner.step();
    }
    runner.touchUp(at);
    runner.step();
    state.counters["nodes"] = static_cast<double>(countNodes(scene));
    engine::Director::resetInstance();
}
BENCHMARK(BM_MapDragFrame)->Args({20, 1})->Args({1450, 1})->Args({20, 0})->Args({1450, 0})->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
