/*
 * Opens a resizable SDL window sized to the design area, turns its mouse and key events into
 * touches and key releases for a runner, and shows or saves what was drawn. create() either hands
 * back a window whose SDL renderer and engine renderer both exist, or logs and returns null. The
 * logical size it sets on the SDL renderer is what event positions rely on, so savePng() lifts it
 * only briefly.
 */
#include "engine/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/PngWriter.h"

namespace engine {
namespace sdl {
namespace {

constexpr const char* kTag = "SdlWindow";

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, const Size& designSize, const Size& preferred) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(LogLevel::Error, kTag, "no display: %s", SDL_GetError());
        return nullptr;
    }
    // Made only once the video subsystem is up: every return from here on runs the destructor,
    // which shuts that subsystem down again.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->_designSize = designSize;
    // The smaller ratio keeps the aspect. For a 480 x 800 design with 960 x 1200 preferred, min(2,
    // 1.5) gives 1.5; usable bounds of 1920 x 1040 then lower it to 0.95 * 1040 / 800 = 1.235, so
    // the window is 593 x 988.
    float scale = std::min(preferred.width / designSize.width, preferred.height / designSize.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({scale, 0.95f * usable.w / designSize.width, 0.95f * usable.h / designSize.height});
    }
    const int w = std::max(1, static_cast<int>(std::lround(designSize.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(designSize.height * scale)));
    window->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->_window) window->_sdlRenderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_TARGETTEXTURE);
    // Falls back to software drawing when no driver offers render targets. Without a window this
    // is skipped, so the log below still reports why the window failed.
    if (!window->_sdlRenderer && window->_window) {
        window->_sdlRenderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->_sdlRenderer) {
        log(LogLevel::Error, kTag, "no window: %s", SDL_GetError());
        return nullptr;
    }
    // Scaled to fit with the aspect kept: SDL letterboxes and maps mouse positions to design pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(window->_sdlRenderer, static_cast<int>(designSize.width),
                             static_cast<int>(designSize.height));
    window->_renderer = std::make_unique<SdlRenderer>(window->_sdlRenderer, designSize);
    return window;
}

SdlWindow::~SdlWindow() {
    // Built on _sdlRenderer, so it must go first; left to member destruction, it would outlive the
    // SDL renderer destroyed below.
    _renderer.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL's y grows downwards and the design's upwards: at a design height of 800, y = 100 becomes
// 700.
Vec2 SdlWindow::toDesign(float x, float y) const { return Vec2(x, _designSize.height - y); }

// Empties the queue without waiting. Events queued behind a close are still delivered, and once
// closed every later call returns false.
bool SdlWindow::pumpEvents(HeadlessRunner& runner) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // _fingerDown pairs each touchDown with one touchUp; moves and releases without a
                // press are dropped.
                if (event.button.button == SDL_BUTTON_LEFT && !_fingerDown) {
                    _fingerDown = true;
                    runner.touchDown(toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (_fingerDown) {
                    runner.touchMove(toDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && _fingerDown) {
                    _fingerDown = false;
                    runner.touchUp(toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                }
                break;
            case SDL_KEYUP:
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_BACKSPACE:
                        runner.keyRelease(KeyCode::Back);
                        break;
                    case SDLK_F1:
                    case SDLK_m:
                        runner.keyRelease(KeyCode::Menu);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return !_closed;
}

void SdlWindow::present() { SDL_RenderPresent(_sdlRenderer); }

// Call after drawing and before present(), as SDL treats the back buffer as invalid once
// presented.
bool SdlWindow::savePng(const std::string& path) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool saved = false;
    if (surface) {
        // The whole output, letterbox included: without a logical size the viewport is all of it.
        SDL_RenderSetLogicalSize(_sdlRenderer, 0, 0);
        std::string error;
        saved = SDL_RenderReadPixels(_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
                PngWriter::write(path, w, h, surface->pixels, surface->pitch, &error);
        // Puts the writer's message where the log below looks; a failed read leaves SDL's own.
        if (!error.empty()) SDL_SetError("%s", error.c_str());
        SDL_RenderSetLogicalSize(_sdlRenderer, static_cast<int>(_designSize.width), static_cast<int>(_designSize.height));
        SDL_FreeSurface(surface);
    }
    if (!saved) log(LogLevel::Error, kTag, "no screenshot '%s': %s", path.c_str(), SDL_GetError());
    return saved;
}

}  // namespace sdl
}  // namespace engine
