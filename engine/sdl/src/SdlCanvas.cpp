/*
 * Gives the engine's renderer an off-screen ARGB surface to draw on, whose pixels can then be read
 * one at a time or written to a PNG. The surface, SDL's renderer and the engine's renderer are
 * made in that order and taken down in reverse, as each needs the one before. Both ways of reading
 * flush SDL's queued drawing first.
 */
#include "engine/sdl/SdlCanvas.h"

#include "engine/Log.h"
#include "engine/PngWriter.h"

namespace engine {
namespace sdl {

std::unique_ptr<SdlCanvas> SdlCanvas::create(int pixelsWide, int pixelsHigh, const Size& designSize) {
    std::unique_ptr<SdlCanvas> canvas(new SdlCanvas());
    canvas->_surface = SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas->_surface) canvas->_sdlRenderer = SDL_CreateSoftwareRenderer(canvas->_surface);
    // Also catches a failed surface; the canvas's destructor frees whatever was made.
    if (!canvas->_sdlRenderer) {
        log(LogLevel::Error, "SdlCanvas", "no %d x %d canvas: %s", pixelsWide, pixelsHigh, SDL_GetError());
        return nullptr;
    }
    if (designSize.width != static_cast<float>(pixelsWide) || designSize.height != static_cast<float>(pixelsHigh)) {
        SDL_RenderSetLogicalSize(canvas->_sdlRenderer, static_cast<int>(designSize.width),
                                 static_cast<int>(designSize.height));
    }
    canvas->_renderer = std::make_unique<SdlRenderer>(canvas->_sdlRenderer, designSize);
    // The renderer gets the pixels themselves only when a design unit is exactly one pixel and the
    // surface can be written without locking.
    if (designSize.width == static_cast<float>(pixelsWide) && designSize.height == static_cast<float>(pixelsHigh) &&
        !SDL_MUSTLOCK(canvas->_surface)) {
        canvas->_renderer->setTargetSurface(canvas->_surface);
    }
    return canvas;
}

SdlCanvas::~SdlCanvas() {
    _renderer.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_surface) SDL_FreeSurface(_surface);
}

SDL_Color SdlCanvas::pixel(int x, int y) const {
    SDL_RenderFlush(_sdlRenderer);
    // Outside the canvas the alpha is 0, inside it is 255, whatever the surface holds.
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    uint32_t value = 0;
    SDL_memcpy(&value, row + 4 * x, 4);
    SDL_Color color{0, 0, 0, 255};
    SDL_GetRGB(value, _surface->format, &color.r, &color.g, &color.b);
    return color;
}

bool SdlCanvas::savePng(const std::string& path) const {
    SDL_RenderFlush(_sdlRenderer);
    std::string error;
    if (!PngWriter::write(path, _surface->w, _surface->h, _surface->pixels, _surface->pitch, &error)) {
        log(LogLevel::Error, "SdlCanvas", "cannot write '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace sdl
}  // namespace engine
