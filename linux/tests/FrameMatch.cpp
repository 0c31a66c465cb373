/*
 * Measures how far a drawn frame lies from a stored picture, pixel by pixel over red, green and
 * blue, leaving alpha out. A picture that can't be read or converted, or is of another size, gives
 * a result with loaded false and zero counts, so callers must test loaded before they trust the
 * figures.
 */
#include "FrameMatch.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

FrameMatch FrameMatch::of(const engine::sdl::SdlCanvas& canvas, const std::string& path) {
    FrameMatch match;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return match;
    SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!reference) return match;
    if (reference->w != canvas.width() || reference->h != canvas.height()) {
        SDL_FreeSurface(reference);
        return match;
    }
    match.loaded = true;
    double sum = 0.;
    for (int y = 0; y < reference->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows.
        const auto* row = static_cast<const uint8_t*>(reference->pixels) + y * reference->pitch;
        for (int x = 0; x < reference->w; ++x) {
            uint32_t value = 0;
            SDL_memcpy(&value, row + 4 * x, 4);
            SDL_Color want{0, 0, 0, 255};
            SDL_GetRGB(value, reference->format, &want.r, &want.g, &want.b);
            const SDL_Color got = canvas.pixel(x, y);
            const int d[3] = {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)};
            const int most = std::max(d[0], std::max(d[1], d[2]));
            match.worst = std::max(match.worst, most);
            sum += d[0] + d[1] + d[2];
            // Counted once per pixel: differences of 30, 30 and 0 add one here and 60 to the sum,
            // while exactly 24 is still near.
            if (most > kNear) ++match.wide;
        }
    }
    match.pixels = static_cast<long>(reference->w) * reference->h;
    SDL_FreeSurface(reference);
    match.mean = sum / (3.0 * static_cast<double>(match.pixels));
    return match;
}
