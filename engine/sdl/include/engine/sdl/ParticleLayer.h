#pragma once
// One particle system's quads filled by the processor into a layer of its own, for a renderer to put
// on its surface in a few copies with the system's blend. SDL's software renderer fills a turned,
// tinted, blended triangle through its slowest per-pixel path; particles are exactly such quads,
// many and overlapping, so the layer fills them itself, with the same whole-number arithmetic as
// SDL's blend (tint, premultiply, then blend or add, each rounded down), so that the light looks
// as it did when SDL drew each particle on the surface.
//
// The layer starts clear: blended quads composite over each other in it, premultiplied, and the
// layer then goes over the surface as the quads one by one would; added quads sum.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace sdl {

class ParticleLayer {
public:
    // A picture's pixels (a particle's, or any image the processor draws): 32-bit ARGB with straight
    // alpha, rows top-down.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        // Each row's span of texels that are not wholly clear: from its first to past its last
        // (both 0 for a clear row), found once, so that clear margins cost nothing where drawn.
        std::vector<uint32_t> seenFrom;
        std::vector<uint32_t> seenTo;
        // From an image file (straight alpha, any format SDL_image reads); empty when it cannot be read.
        static Picture load(const std::string& path);
        // From a loaded image (any format; a colour key is not kept); empty when it cannot be converted.
        static Picture fromSurface(SDL_Surface* surface);
        // From 32-bit ARGB pixels with straight alpha.
        static Picture fromArgb(int width, int height, const uint32_t* pixels);
        bool empty() const { return width <= 0 || height <= 0; }

    private:
        void findSpans();
    };

    // A layer that hands on `wide` x `high` pixels and fills quads at 1/`shrink` of that width and
    // height (a soft glow's grain is coarser than a pixel), each filled pixel handed on as a
    // `shrink` x `shrink` square.
    ParticleLayer(int wide, int high, int shrink = 1);

    // Fills quads of `picture` in a layer cleared for them. Vertices are in filled pixels (y down),
    // each quad six indices (bottom-left, bottom-right, top-left, top-left, bottom-right, top-right)
    // with one colour, as the renderer batches particles. A pixel belongs to a quad when its centre
    // lies in it (the quad's near edges included, its far edges not). `mode` is SDL_BLENDMODE_ADD
    // or SDL_BLENDMODE_BLEND. Returns the rectangles that hold the quads, in handed-on pixels; their
    // pixels() are then 32-bit ARGB to be copied with `mode` (straight alpha for a blend, opaque
    // light for an add).
    const std::vector<SDL_Rect>& fill(const Picture& picture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                                      const int* indices, size_t indexCount);

    // The box of the rectangles of the last fill (empty when it filled nothing).
    const SDL_Rect& box() const { return _box; }
    // Handed-on pixels, `wide()` to a row: the last fill's rectangles, made on the first call after it.
    const uint32_t* pixels();

    // Instead of handing on: the last fill's light put straight onto `target` (32-bit ARGB,
    // `wide()` x `high()` or more, `pitch` bytes to a row) within `clip` (null: everywhere), with
    // the fill's mode, as a copy of pixels() with that mode would: blended light over it, added
    // light summed with it. No straight alpha, no second pass.
    void blendOnto(uint32_t* target, int pitch, const SDL_Rect* clip) const;
    int wide() const { return _wide * _shrink; }
    int high() const { return _high * _shrink; }

private:
    // Rows are grouped in bands; each band clears, fills and hands on only the columns its quads reach.
    static constexpr int kBandRows = 16;
    struct Span {
        int x0 = 0;
        int x1 = 0;  // past the last column
    };

    int _wide;  // filled pixels
    int _high;
    int _shrink;
    std::vector<uint32_t> _light;  // premultiplied ARGB per filled pixel
    std::vector<uint32_t> _out;  // what the rectangles hand on
    std::vector<Span> _bands;
    // Per filled row, the columns the last fill's quads reached (from, past the last).
    std::vector<int> _litFrom;
    std::vector<int> _litTo;
    std::vector<SDL_Rect> _filled;  // in filled pixels
    std::vector<SDL_Rect> _rects;   // the same, handed on
    std::vector<int32_t> _columns;  // a quad's texel columns, when it is not turned
    std::vector<uint32_t> _rowLight;  // the premultiplied light of those texels in one texel row
    SDL_Rect _box{0, 0, 0, 0};
    bool _adds = false;
    bool _handedOn = true;  // _out holds the last fill's rectangles
};

}  // namespace sdl
}  // namespace engine
