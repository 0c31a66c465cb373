// One frame drawn by the software renderer at 720 x 1280: a background, a board of 220 bubble
// sprites in six colours, a few labels and ten running particle systems of 100 particles each.
// The time covers the frame loop's walk, the SDL drawing and the wait for the pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "TempDir.h"
#include "codes/GridMeasures.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Label.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlCanvas.h"

namespace {

// Fills a w by h surface with one opaque colour (alpha 255), saves it as a PNG under `dir` and
// returns its path, the form in which the sprites below take their pictures.
std::string writeImage(const engine::testing::TempDir& dir, const std::string& name, int w, int h, Uint8 r, Uint8 g,
                       Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, dir.file(name).c_str());
    SDL_FreeSurface(s);
    return dir.file(name);
}

}  // namespace

static void BM_DrawFrameOfFullBoardWithParticles(benchmark::State& state) {
    engine::Director::resetInstance();
    // A fixed seed gives whatever draws from drand48 the same sequence in every run.
    srand48(1);
    engine::testing::TempDir dir;
    engine::HeadlessRunner runner;
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    auto canvas = engine::sdl::SdlCanvas::create(720, 1280, design);
    // SkipWithError only marks the run as failed, so the return is needed to keep the code below
    // from using a null canvas.
    if (!canvas) {
        state.SkipWithError("no canvas");
        return;
    }
    canvas->renderer().install();

    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::create(writeImage(dir, "bg.png", 720, 1280, 40, 60, 110));
    background->setPosition(360.f, 640.f);
    scene->addChild(background);
    const Uint8 colours[6][3] = {{226, 61, 61}, {52, 120, 226}, {70, 178, 84}, {246, 200, 52}, {150, 82, 200}, {245, 140, 40}};
    std::string bubbles[6];
    for (int c = 0; c < 6; ++c) {
        bubbles[c] = writeImage(dir, "b" + std::to_string(c) + ".png", 64, 64, colours[c][0], colours[c][1], colours[c][2]);
    }
    // 11 bubbles a row, 20 rows: the whole board.
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < kBoardColumns; ++col) {
            // 7 leaves 1 when divided by 6, so each row starts one colour further on, and 3 * col
            // switches between two colours three apart: row 0 goes 0, 3, 0, 3 and row 1 goes 1, 4,
            // 1, 4. Side neighbours thus always differ.
            engine::Sprite* bubble = engine::Sprite::create(bubbles[(row * 7 + col * 3) % 6]);
            // Odd rows shift by half a 64-pixel bubble, and rows lie 55 apart, close to 64 *
            // sqrt(3) / 2, so the bubbles pack as a honeycomb. Row 19 starts at x = 72, y = 155.
            bubble->setPosition(40.f + col * 64.f + (row % 2) * 32.f, 1200.f - row * 55.f);
            scene->addChild(bubble);
        }
    }
    for (int i = 0; i < 4; ++i) {
        engine::Label* label = engine::Label::createWithTTF("Score 12345", "fonts/missing.ttf", 36);
        // Two columns by two rows, through integer division: i = 3 lands at (540, 120).
        label->setPosition(180.f + (i % 2) * 360.f, 60.f + (i / 2) * 60.f);
        scene->addChild(label);
    }
    for (int i = 0; i < 10; ++i) {
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::createWithTotalParticles(100);
        system->setDuration(engine::ParticleSystem::kDurationInfinity);
        system->setLife(2.f);
        // With a life of 2 s, 50 new particles a second would sustain 100; the far higher rate
        // fills the system early and replaces the dead quickly.
        system->setEmissionRate(1000.f);
        system->setSpeed(150.f);
        system->setAngleVar(180.f);
        system->setStartSize(24.f);
        system->setEndSize(6.f);
        system->setBlendFunc(engine::BlendFunc::additive());
        system->setPosition(72.f * i + 36.f, 400.f);
        scene->addChild(system);
    }
    engine::Director::getInstance()->runWithScene(scene);
    // Untimed frames first, so that the particles have built up before measuring starts.
    runner.step(30);
    for (auto _ : state) {
        runner.step();
        // Reading a pixel back brings the wait for the drawing into the timing, and DoNotOptimize
        // keeps the read from being dropped.
        benchmark::DoNotOptimize(canvas->pixel(360, 640));
    }
    // Released by hand, since at scope end it would outlive the director's reset.
    canvas.reset();
    engine::Director::resetInstance();
}
// Wall-clock time also counts waiting, which the main thread's CPU time would miss.
BENCHMARK(BM_DrawFrameOfFullBoardWithParticles)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
