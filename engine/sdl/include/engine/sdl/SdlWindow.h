#pragma once
// A desktop window showing the design frame scaled to fit, aspect kept, letterboxed, resizable.
// The mouse is one finger (down, move, up) in design points; Escape and Backspace are Back, F1 and
// M are Menu.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/HeadlessRunner.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace sdl {

class SdlWindow {
public:
    // The largest size up to `preferred` (wide x high) that keeps the design's aspect and fits the
    // usable screen. Null (logged) without a display.
    static std::unique_ptr<SdlWindow> create(const std::string& title, const Size& designSize, const Size& preferred);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *_renderer; }
    SDL_Window* window() const { return _window; }

    // Hands the queued window events to the engine as touches and keys (they take effect at the
    // next frame). False once the window has been closed.
    bool pumpEvents(HeadlessRunner& runner);
    bool isClosed() const { return _closed; }
    // Shows the frame drawn since the last present.
    void present();
    // The frame drawn since the last present, as a PNG; false (logged) when it cannot be read or written.
    bool savePng(const std::string& path);

    // Window pixels to design points (y up), through the letterbox; for events SDL did not scale.
    Vec2 toDesign(float x, float y) const;

private:
    SdlWindow() = default;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    Size _designSize;
    bool _fingerDown = false;
    bool _closed = false;
};

}  // namespace sdl
}  // namespace engine
