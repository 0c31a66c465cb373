#pragma once
// An off-screen picture drawn by SDL's software renderer: no display needed, so tests, screenshots
// and CI use it. The node walk draws into it through its SdlRenderer, in design points scaled to
// the canvas's pixels.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace sdl {

class SdlCanvas {
public:
    // Null (logged) when SDL cannot make the surface or the renderer.
    static std::unique_ptr<SdlCanvas> create(int pixelsWide, int pixelsHigh, const Size& designSize);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SdlRenderer& renderer() { return *_renderer; }
    int width() const { return _surface->w; }
    int height() const { return _surface->h; }
    // Opaque RGB of a pixel, x from the left, y from the top.
    SDL_Color pixel(int x, int y) const;
    // The picture as a PNG file; false (logged) when it cannot be written.
    bool savePng(const std::string& path) const;

private:
    SdlCanvas() = default;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace sdl
}  // namespace engine
