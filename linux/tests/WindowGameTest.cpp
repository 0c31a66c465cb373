// The game in a real window (run under Xvfb): clicks go through SDL's event queue, and the picture
// the window shows changes from the splash to the fade and is never a blank frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "FreshStore.h"
#include "TempDir.h"
#include "app/NativeAppInit.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WindowLoop.h"

namespace {

struct Picture {
    std::set<uint32_t> colours;
    std::string pixels;
};

Picture read(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) picture.colours.insert(row[x]);
        picture.pixels.append(reinterpret_cast<const char*>(row), 4 * s->w);
    }
    SDL_FreeSurface(s);
    return picture;
}

void click(SDL_Window* window, int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
}

TEST(WindowGameTest, ClicksReachTheGameAndTheWindowShowsChangingNonBlankFrames) {
    engine::testing::FreshStore store;
    engine::Director::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({BUBBLES_BUILT_ASSETS});
    NativeAppInit(nullptr);
    engine::HeadlessRunner runner;
    ASSERT_TRUE(runner.launch());
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    auto window = engine::sdl::SdlWindow::create("Bubbles", design, engine::Size(405.f, 720.f));
    ASSERT_TRUE(window) << "needs a display (run under xvfb-run)";
    window->renderer().install();
    engine::sdl::WindowLoop loop(*window, runner);
    engine::Director* director = engine::Director::getInstance();
    engine::testing::TempDir shots;

    auto runUntil = [&](double seconds) {
        while (director->getTotalTime() < seconds) ASSERT_TRUE(loop.tick());
    };
    runUntil(0.3);
    ASSERT_TRUE(window->savePng(shots.file("splash.png")));
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    for (int i = 0; i < 3; ++i) click(window->window(), w / 2, h / 2 + 20 * i);
    runUntil(1.15);
    ASSERT_TRUE(window->savePng(shots.file("fade.png")));

    const Picture splash = read(shots.file("splash.png"));
    const Picture fade = read(shots.file("fade.png"));
    EXPECT_GT(splash.colours.size(), 2u) << "the splash is not one flat colour";
    EXPECT_GT(fade.colours.size(), 2u) << "the fade is not one flat colour";
    EXPECT_TRUE(splash.pixels != fade.pixels) << "the fade darkens the splash";
    EXPECT_TRUE(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) == 0)
        << "the clicks were taken from the queue";
    window->renderer().uninstall();
    window.reset();
    engine::Director::resetInstance();
}

}  // namespace
