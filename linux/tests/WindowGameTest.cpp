// The game in a real window (run under Xvfb): clicks go through SDL's event queue, and the picture
// the window shows changes from the splash to the fade and is never a blank frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FreshStore.h"
#include "TempDir.h"
#include "app/shell/NativeAppInit.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WindowLoop.h"

namespace {

// A picture boiled down to what the test compares: the set of distinct colours, which tells a flat
// frame from a drawn one, and the bytes of every row joined, which tells two frames apart.
struct Picture {
    std::set<uint32_t> colours;
    std::string pixels;
};

// Loads a picture file. One that cannot be loaded comes back with no colours and no pixels, so the
// caller's check for more than two colours fails.
Picture read(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    // One fixed 32-bit format makes a pixel exactly one uint32_t and keeps two pictures comparable
    // whatever format their files were stored in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may be larger than the row's pixels, so it is divided by 4 to
        // step in whole uint32_t values.
        const auto* row = static_cast<const uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) picture.colours.insert(row[x]);
        // Only the 4 * w bytes of real pixels are kept. Padding at a row's end has no defined
        // content and could make equal pictures differ.
        picture.pixels.append(reinterpret_cast<const char*>(row), 4 * s->w);
    }
    SDL_FreeSurface(s);
    return picture;
}

// Queues a left press and its release at one point, in window pixels counted from the top left.
// Nothing is handled here: the events wait until the loop next pumps the queue. A failed push ends
// this helper but not the test that called it.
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

    // Runs the loop by the director's clock and not by wall time, so the moments at which pictures
    // are taken do not depend on how fast the machine draws. A tick that returns false leaves the
    // lambda, which keeps a closed loop from spinning forever.
    auto runUntil = [&](double seconds) {
        while (director->getTotalTime() < seconds) ASSERT_TRUE(loop.tick());
    };
    runUntil(0.3);
    ASSERT_TRUE(window->savePng(shots.file("splash.png")));
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    // The clicks land while the splash shows, at the middle and then 20 and 40 pixels below it.
    // They are taken from the queue by the ticks of the next runUntil.
    for (int i = 0; i < 3; ++i) click(window->window(), w / 2, h / 2 + 20 * i);
    // The splash stays for one second and its fade takes 0.3 s, so 1.15 falls about the middle of
    // the fade, when the picture must differ from the one taken at 0.3.
    runUntil(1.15);
    ASSERT_TRUE(window->savePng(shots.file("fade.png")));

    const Picture splash = read(shots.file("splash.png"));
    const Picture fade = read(shots.file("fade.png"));
    EXPECT_GT(splash.colours.size(), 2u) << "the splash is not one flat colour";
    EXPECT_GT(fade.colours.size(), 2u) << "the fade is not one flat colour";
    EXPECT_TRUE(splash.pixels != fade.pixels) << "the fade darkens the splash";
    // With no buffer and SDL_PEEKEVENT the call only counts the events in the range and removes
    // none. An error gives -1, which fails the check as well.
    EXPECT_TRUE(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) == 0)
        << "the clicks were taken from the queue";
    // The renderer is taken out of use while its window still exists; after the reset below, the
    // engine would be left drawing through a destroyed one.
    window->renderer().uninstall();
    window.reset();
    engine::Director::resetInstance();
}

}  // namespace

namespace {

// The window's input: the left button is one finger in design points through the letterbox, and
// Escape, Backspace, F1 and M are the phone's keys.
TEST(WindowInputTest, MouseIsOneFingerInDesignPointsAndKeysAreBackAndMenu) {
    engine::Director::resetInstance();
    engine::HeadlessRunner runner;
    const engine::Size design(720.f, 1280.f);
    auto window = engine::sdl::SdlWindow::create("input", design, engine::Size(360.f, 640.f));
    ASSERT_TRUE(window) << "needs a display (run under xvfb-run)";
    // Resized to twice the design's aspect: the picture is letterboxed left and right.
    SDL_SetWindowSize(window->window(), 720, 640);
    // A window manager or display server may apply a resize later than the call, so the size is
    // polled for up to 50 rounds of 10 ms. Pumping lets SDL learn of the change. If it never
    // comes, the width check further down stops the test.
    for (int i = 0; i < 50; ++i) {
        int w = 0;
        SDL_GetWindowSize(window->window(), &w, nullptr);
        if (w == 720) break;
        SDL_Delay(10);
        SDL_PumpEvents();
    }
    // Opening and resizing the window queue events of their own. They are dropped so that they do
    // not mix with the input pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::Scene* scene = engine::Scene::create();
    engine::Node* target = engine::Node::create();
    scene->addChild(target);
    std::vector<std::pair<char, engine::Vec2>> touches;
    std::vector<engine::KeyCode> keys;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        touches.push_back({'b', t->getLocation()});
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) { touches.push_back({'m', t->getLocation()}); };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) { touches.push_back({'e', t->getLocation()}); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, target);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](engine::KeyCode key, engine::Event*) { keys.push_back(key); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keyboard, target);
    engine::Director::getInstance()->runWithScene(scene);
    // The listeners hang on a node of the scene, so the scene has to be running before input is
    // delivered; this step brings it in.
    runner.step();

    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    ASSERT_EQ(w, 720);
    SDL_RenderPresent(window->renderer().getRenderer());
    // The picture's middle; then a quarter of its height up from its bottom edge and 90 window pixels
    // (180 design points at half scale) right of the middle.
    auto mouse = [&](Uint32 type, int x, int y) {
        // Motion and button data are separate members of the event union, so only the one that
        // belongs to the type is filled. For a motion the state mask says that the left button is
        // held, which makes it a drag.
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(window->window());
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = SDL_GetWindowID(window->window());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    // The 720 x 1280 design fits the 720 x 640 window at scale 0.5: the picture is 360 pixels wide
    // with a bar of 180 on either side. The press at (360, 320) is therefore (360 - 180) / 0.5 =
    // 360 across and 320 / 0.5 = 640 up.
    mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    mouse(SDL_MOUSEMOTION, w / 2 + 90, h * 3 / 4);
    mouse(SDL_MOUSEBUTTONUP, w / 2 + 90, h * 3 / 4);
    // Five keys are released but four are expected to arrive: the letter A stands for a key
    // without a meaning and must not reach the listener.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_F1, SDLK_m, SDLK_a}) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }
    ASSERT_TRUE(window->pumpEvents(runner));
    runner.step();

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].first, 'b');
    EXPECT_NEAR(touches[0].second.x, 360.f, 2.f);
    EXPECT_NEAR(touches[0].second.y, 640.f, 2.f);
    EXPECT_EQ(touches[2].first, 'e');
    // The release at window point (450, 480) becomes (450 - 180) / 0.5 = 540 across. Window y runs
    // down and design y runs up, so it lies (640 - 480) / 0.5 = 320 above the bottom.
    EXPECT_NEAR(touches[2].second.x, 540.f, 2.f);
    EXPECT_NEAR(touches[2].second.y, 320.f, 2.f);
    EXPECT_EQ(keys, (std::vector<engine::KeyCode>{engine::KeyCode::Back, engine::KeyCode::Back,
                                                  engine::KeyCode::Menu, engine::KeyCode::Menu}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->pumpEvents(runner)) << "closing the window ends the loop";
    window.reset();
    engine::Director::resetInstance();
}

}  // namespace
