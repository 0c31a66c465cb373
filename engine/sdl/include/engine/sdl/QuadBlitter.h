#pragma once
// Textured rectangles put onto a 32-bit ARGB surface by the processor, pixel for pixel as SDL's
// software renderer puts them there. SDL takes a quad whose two triangles share an edge and whose
// corners and texture coordinates line up with the axes as a rectangle and copies it through its
// general per-pixel blitter (nearest texel, tint, blend, a format change): most of a frame of
// pictures. Here a rectangle's texel columns are worked out once for all its rows, clear texels are
// skipped four at a time, opaque ones copied, and the rest blended four at a time in SDL's arithmetic.
//
// Only what comes out as SDL's to the bit is placed: a rectangle wholly inside the clip, and a blended
// one scaled and wholly inside the surface (SDL blends one at its texels' size, or cut, with other
// arithmetic); a copied or added one may reach over the surface's edges.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/ParticleLayer.h"

namespace engine {
namespace sdl {

class QuadBlitter {
public:
    // The surface drawn on.
    struct Target {
        uint32_t* pixels = nullptr;
        int pitch = 0;  // bytes to a row
        int width = 0;
        int height = 0;
    };
    // A rectangle as SDL copies it: the pixels and the texels, the colour that tints it.
    struct Placed {
        SDL_Rect to{0, 0, 0, 0};    // before any cut
        SDL_Rect from{0, 0, 0, 0};  // texels
        SDL_Rect shown{0, 0, 0, 0};  // the part of `to` inside the surface
        SDL_Color color{255, 255, 255, 255};
    };

    // Where SDL would put the quad of the six `indices` (bottom-left, bottom-right, top-left,
    // top-left, bottom-right, top-right, y down, as the renderer batches quads) drawn with `mode`
    // within `clip` (null: the whole surface). False for a quad whose pixels SDL would not leave here
    // to the bit: turned, flipped, not a rectangle of shared corners, of mixed colours, reaching
    // outside the picture, cut by the clip, a blend at its texels' size or cut by the surface's edge,
    // or a mode other than none, blend and add.
    static bool place(const ParticleLayer::Picture& picture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                      const int* indices, const SDL_Rect* clip, const Target& target, Placed& out);

    // Puts a placed rectangle of `picture` onto the target with `mode`. A copy scaled to the same size
    // again soon (a scrolled map's pieces) is kept scaled, and later frames copy its rows: the
    // pictures drawn keep their texels for the blitter's life.
    void draw(const ParticleLayer::Picture& picture, SDL_BlendMode mode, const Placed& placed, const Target& target);

private:
    // A copy's picture, texels, size and tint.
    struct ScaledKey {
        const ParticleLayer::Picture* picture = nullptr;
        const uint32_t* texels = nullptr;
        SDL_Rect from{0, 0, 0, 0};
        int wide = 0;
        int high = 0;
        SDL_Color color{255, 255, 255, 255};
        bool operator==(const ScaledKey& o) const;
    };
    struct Scaled {
        ScaledKey key;
        std::vector<uint32_t> pixels;  // wide x high, as the copy puts them
        uint64_t used = 0;
    };
    const Scaled* scaledCopy(const ParticleLayer::Picture& picture, const Placed& placed, const Target& target);
    void blit(const ParticleLayer::Picture& picture, SDL_BlendMode mode, const Placed& placed, const Target& target);

    std::vector<uint32_t> _columns;  // the texel column of each shown pixel column
    std::vector<ScaledKey> _seen;    // the scaled copies drawn lately, kept once drawn again
    std::vector<Scaled> _scaled;     // the few kept, the least recently drawn replaced
    uint64_t _draws = 0;
};

}  // namespace sdl
}  // namespace engine
