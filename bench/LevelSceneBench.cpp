// The level scene: building it for the largest level of 1-256 (setScene through the filled board),
// one frame of a playing scene with a full board, a shot in flight and particle effects running
// (update, physics step, actions and the node walk), that frame drawn with the asset pack, the
// replay in place, the result popup's count-up, and one picture of `--screenshots` written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BubbleFrames.h"
#include "FrameFloor.h"
#include "FreshStore.h"
#include "TempDir.h"
#include "app/IPositioner.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/Boost.h"
#include "board/LevelInitializer.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/sdl/SdlWindow.h"
#include "levels/LevelCase.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/LevelLayer.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LionTutorialLevelLayer.h"

namespace {

// The level of 1-256 with the most rows (the first of them).
int largestLevel() {
    int best = 1;
    int rows = 0;
    for (int level = 1; level <= 256; ++level) {
        std::unique_ptr<LevelInitializer> made(LevelCase::getInstance()->GetLevelByIndex(level, 1));
        if (made && made->m_rows > rows) {
            rows = made->m_rows;
            best = level;
        }
    }
    return best;
}

struct SceneRun {
    engine::testing::FreshStore store;
    std::unique_ptr<engine::HeadlessRunner> runner;

    // With `assetPack`, the scene's pictures and sheets come from the built pack, loaded as the
    // loading scene does; otherwise every bubble frame is a stand-in.
    explicit SceneRun(bool assetPack = false) {
        engine::setLogSink([](const engine::LogLine&) {});
        engine::Director::resetInstance();
        IPositioner::resetInstance();
        runner = std::make_unique<engine::HeadlessRunner>();
        if (assetPack) {
            engine::SpriteFrameCache::resetInstance();
            engine::TextureCache::resetInstance();
            engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
            LevelLayer::PreloadCaching();
            ArcadeLevelLayer::PreloadCaching();
        } else {
            BubbleFrames::install();
        }
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runner->step();
    }
    ~SceneRun() {
        runner.reset();
        engine::Director::resetInstance();
        engine::setLogSink(nullptr);
    }
    // The largest level's playing scene, shown and ready for a shot (its start over).
    LionTutorialLevelLayer* openLargestPlaying() {
        srand48(1);
        LionTutorialLevelLayer* scene = open(largestLevel());
        runner->advance(6.f);
        return scene;
    }
    // A new playing scene of `level`, built and shown.
    LionTutorialLevelLayer* open(int level) {
        engine::Scene* shown = LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level);
        auto* layer = static_cast<LionTutorialLevelLayer*>(shown->getChildren().front());
        shown->setScene();
        engine::Director::getInstance()->replaceScene(shown);
        runner->step();
        return layer;
    }
};

void BM_BuildLargestLevelScene(benchmark::State& state) {
    SceneRun run;
    const int level = largestLevel();
    srand48(1);
    for (auto _ : state) {
        engine::Scene* shown = LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level);
        shown->retain();
        shown->setScene();
        state.PauseTiming();
        shown->cleanup();
        shown->release();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_BuildLargestLevelScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlayingSceneFrame(benchmark::State& state) {
    SceneRun run;
    LionTutorialLevelLayer* scene = run.openLargestPlaying();
    // A shot straight up, and effects of every kind running.
    const engine::Vec2 cannon = scene->GetCannonPosition();
    for (const auto& [name, entry] : scene->GetParticleRegistry()) {
        scene->RunParticles(name, cannon + engine::Vec2(0.f, 200.f), false, 0);
    }
    run.runner->touchDown(cannon + engine::Vec2(0.f, 400.f));
    run.runner->step();
    run.runner->touchUp(cannon + engine::Vec2(0.f, 400.f));
    run.runner->step();
    for (auto _ : state) run.runner->step();
    state.counters["rows"] = static_cast<double>(scene->GetBubbles().size());
}
BENCHMARK(BM_PlayingSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of the playing scene of the largest level, drawn with the pack by the software renderer
// at 720 x 1280: the frame loop, the SDL drawing and the wait for the pixels. With argument 1 every
// particle effect of the scene runs meanwhile: each is started as a pop starts it and, once it has
// died out, started again outside the timing; with 0 the board and the heads-up display alone; with
// 2 also the boost shots' pictures: an armed fireball's flash and glow, a flying fireball's glow and
// a landed bomb's sparks (started again like the effects).
//
// `renderer` draws; `waitForPixels` returns once the frame's pixels are there. The counters give the
// frame's floor (FrameFloor.h) for the pixels its effects covered, measured after the frames.
void drawPlayingSceneFrames(benchmark::State& state, SceneRun& run, engine::sdl::SdlRenderer& renderer,
                            const std::function<void()>& waitForPixels) {
    renderer.install();
    renderer.setFramePassesEnabled(false);
    LionTutorialLevelLayer* scene = run.openLargestPlaying();
    const int level = scene->PlayedLevel();
    renderer.setFramePassesEnabled(true);
    const engine::Vec2 at = scene->GetCannonPosition() + engine::Vec2(0.f, 300.f);
    // Held here: a finished effect removes itself from the scene.
    std::map<std::string, engine::RefPtr<engine::ParticleSystem>> running;
    auto restartFinished = [&] {
        for (const auto& [name, entry] : scene->GetParticleRegistry()) {
            if (state.range(0) == 0) return;
            engine::RefPtr<engine::ParticleSystem>& effect = running[name];
            if (effect && (effect->isActive() || effect->getParticleCount() > 0)) continue;
            effect = dynamic_cast<engine::ParticleSystem*>(scene->RunParticles(name, at, false, 0));
        }
        if (state.range(0) < 2) return;
        engine::RefPtr<engine::ParticleSystem>& sparks = running["bomb sparks"];
        if (sparks && (sparks->isActive() || sparks->getParticleCount() > 0)) return;
        const auto& store = scene->GetBubbles();
        if (!store.empty() && !store.begin()->second.empty()) {
            sparks = scene->GetBoostPictures().BombLanded(store.begin()->second.begin()->second->GetSprite());
        }
    };
    if (state.range(0) == 2) {
        if (Boost* fireballs = scene->GetBoostCounter(BoostFireball)) fireballs->SetCount(1);
        scene->GetArcadeMode()->setFireBall(false);
        scene->GetBoostPictures().FireballFlies(scene->GetNextBall()->GetSprite());
    }
    restartFinished();
    renderer.takeLayerPixelCount();
    double drawnMs = 0.;
    for (auto _ : state) {
        state.PauseTiming();
        restartFinished();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        run.runner->step();
        waitForPixels();
        drawnMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    bench::reportFloor(state, static_cast<size_t>(static_cast<double>(renderer.takeLayerPixelCount()) / frames),
                       drawnMs / frames);
    state.counters["level"] = level;
    state.counters["effects"] = static_cast<double>(running.size());
    state.counters["boost_pictures"] = static_cast<double>(scene->GetBoostPictures().Showing());
    running.clear();
    renderer.uninstall();
}

void BM_DrawPlayingSceneFrame(benchmark::State& state) {
    SceneRun run(true);
    auto canvas = engine::sdl::SdlCanvas::create(720, 1280, engine::Director::getInstance()->getWinSize());
    if (!canvas) {
        state.SkipWithError("no canvas");
        return;
    }
    drawPlayingSceneFrames(state, run, canvas->renderer(), [&] { benchmark::DoNotOptimize(canvas->pixel(360, 640)); });
}
BENCHMARK(BM_DrawPlayingSceneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One picture of `--screenshots`: the playing scene of the largest level with every effect running,
// drawn once into a 720 x 1280 canvas and written out as a PNG, as the headless game writes each one.
void BM_SavePlayingScenePicture(benchmark::State& state) {
    SceneRun run(true);
    auto canvas = engine::sdl::SdlCanvas::create(720, 1280, engine::Director::getInstance()->getWinSize());
    if (!canvas) {
        state.SkipWithError("no canvas");
        return;
    }
    canvas->renderer().install();
    canvas->renderer().setFramePassesEnabled(false);
    LionTutorialLevelLayer* scene = run.openLargestPlaying();
    for (const auto& [name, entry] : scene->GetParticleRegistry()) {
        scene->RunParticles(name, scene->GetCannonPosition() + engine::Vec2(0.f, 300.f), false, 0);
    }
    run.runner->advance(0.3f);
    engine::testing::TempDir folder;
    const std::string path = folder.file("picture.png");
    for (auto _ : state) {
        canvas->renderer().setFramePassesEnabled(true);
        engine::DrawRecorder().drawTree(engine::Director::getInstance()->getRunningScene());
        canvas->renderer().setFramePassesEnabled(false);
        if (!canvas->savePng(path)) {
            state.SkipWithError("no picture written");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    canvas->renderer().uninstall();
}
BENCHMARK(BM_SavePlayingScenePicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frames in a 720 x 1280 window, through the renderer SDL gives a window: on a machine
// without a graphics card (Xvfb) that is Mesa's software OpenGL. Skipped without a display; run it
// as `xvfb-run -s "-screen 0 1600x1600x24" build/release/LevelSceneBench`.
void BM_DrawPlayingSceneFrameInWindow(benchmark::State& state) {
    SceneRun run(true);
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    auto window = engine::sdl::SdlWindow::create("LevelSceneBench", design, design);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(window->renderer().getRenderer(), &info) == 0) state.SetLabel(info.name);
    drawPlayingSceneFrames(state, run, window->renderer(), [&] {
        // Reading a pixel back waits for the drawing; the present shows it, as a window frame does.
        uint32_t pixel = 0;
        const SDL_Rect one{360, 640, 1, 1};
        SDL_RenderReadPixels(window->renderer().getRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        window->present();
    });
}
BENCHMARK(BM_DrawPlayingSceneFrameInWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Replay in place on the largest level: the old play torn down and the new one built (the scene
// stays). The board's scroll in between runs outside the timing.
void BM_RestartInPlace(benchmark::State& state) {
    SceneRun run;
    LionTutorialLevelLayer* scene = run.openLargestPlaying();
    const int level = scene->PlayedLevel();
    for (auto _ : state) {
        scene->newGameButtonClicked(nullptr);
        state.PauseTiming();
        while (scene->IsBoardMoving()) run.runner->step();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_RestartInPlace)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The result popup's count-up of a 50,000-point win, frame by frame until it stops: the time of a
// whole count-up and, as counters, its frames and the time per frame.
void BM_ResultCountUp(benchmark::State& state) {
    // The popup's layout comes from the pack.
    SceneRun run(true);
    LionTutorialLevelLayer* scene = run.openLargestPlaying();
    const int level = scene->PlayedLevel();
    LevelResultPopup* popup = scene->GetResultPopup();
    if (!popup) {
        state.SkipWithError("no result popup");
        return;
    }
    LevelResultPopup::SResult result;
    result.level = level;
    result.score = 50000;
    result.star1 = scene->GetLevel()->GetStar1Score();
    result.star2 = scene->GetLevel()->GetStar2Score();
    result.star3 = scene->GetLevel()->GetStar3Score();
    result.won = true;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        popup->Show(result);
        run.runner->advance(0.2f);
        state.ResumeTiming();
        while (popup->IsCounting()) {
            run.runner->step();
            ++frames;
        }
        state.PauseTiming();
        popup->Close(nullptr);
        run.runner->advance(0.5f);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["frame_us"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResultCountUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
