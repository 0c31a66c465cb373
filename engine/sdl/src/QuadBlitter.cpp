/*
 * Draws upright textured rectangles straight into 32-bit pixels, stepping through texels and
 * blending as SDL does. place() accepts or refuses six indices and turns the corners into
 * whole-pixel rectangles, which draw() then puts on the target. Opaque scaled pictures that come
 * back go through scaledCopy() and are copied row by row, while the rest goes to blit(), which
 * works out the texel columns and hands the lines to rows(). draw() relies on the checks in
 * place(): they keep the texel reads inside the picture and the divisors above zero. The column
 * table and the kept copies belong to the object, so overlapping draws on one object would spoil
 * each other.
 */
#include "engine/sdl/QuadBlitter.h"

#include <algorithm>
#include <cstring>

#include "PixelLanes.h"

namespace engine {
namespace sdl {

// Fills `out` step by step while testing, so its content counts only when the result is true.
bool QuadBlitter::place(const ParticleLayer::Picture& picture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                        const int* indices, const SDL_Rect* clip, const Target& target, Placed& out) {
    if (picture.empty() || (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD)) {
        return false;
    }
    // Two triangles sharing the edge from the bottom-right to the top-left corner.
    if (indices[3] != indices[2] || indices[4] != indices[1]) return false;
    // With the indices 0, 1, 2, 2, 1, 3 the second triangle repeats the top-left and bottom-right
    // corners, and the sixth index brings the top-right one.
    const SDL_Vertex& bl = vertices[indices[0]];
    const SDL_Vertex& br = vertices[indices[1]];
    const SDL_Vertex& tl = vertices[indices[2]];
    const SDL_Vertex& tr = vertices[indices[5]];
    const auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // The comparisons are exact on purpose: a quad that is turned or skewed even slightly has
    // unequal edges and is refused. Screen y grows downwards, so the bottom edge must have the
    // larger y.
    if (bl.position.y != br.position.y || tl.position.y != tr.position.y || bl.position.x != tl.position.x ||
        br.position.x != tr.position.x || !(br.position.x > bl.position.x) || !(bl.position.y > tl.position.y)) {
        return false;
    }
    // Mirrored or turned texture coordinates are refused too, because the columns and rows are
    // stepped through in rising order.
    if (bl.tex_coord.x != tl.tex_coord.x || br.tex_coord.x != tr.tex_coord.x || bl.tex_coord.y != br.tex_coord.y ||
        tl.tex_coord.y != tr.tex_coord.y || !(br.tex_coord.x > bl.tex_coord.x) || !(bl.tex_coord.y > tl.tex_coord.y)) {
        return false;
    }
    if (!sameColor(bl.color, br.color) || !sameColor(bl.color, tl.color) || !sameColor(bl.color, tr.color)) return false;
    // SDL cuts the corner's place and the texels' edges towards zero.
    out.to = {static_cast<int>(tl.position.x), static_cast<int>(tl.position.y),
              static_cast<int>(br.position.x - tl.position.x), static_cast<int>(bl.position.y - tl.position.y)};
    const float pw = static_cast<float>(picture.width);
    const float ph = static_cast<float>(picture.height);
    const int left = static_cast<int>(tl.tex_coord.x * pw);
    const int top = static_cast<int>(tl.tex_coord.y * ph);
    // Here the cut edges are subtracted, while the size of `to` is the difference cut afterwards.
    // Edges at 10.7 and 20.5 give 20 - 10 = 10 texels, but a width of 9 pixels from 9.8.
    out.from = {left, top, static_cast<int>(br.tex_coord.x * pw) - left, static_cast<int>(bl.tex_coord.y * ph) - top};
    out.color = bl.color;
    // A size that was cut to zero would become a divisor in blit() and rows(), and a texel
    // rectangle reaching outside the picture would make them read beyond its pixels.
    if (out.to.w <= 0 || out.to.h <= 0 || out.from.w <= 0 || out.from.h <= 0 || out.from.x < 0 || out.from.y < 0 ||
        out.from.x + out.from.w > picture.width || out.from.y + out.from.h > picture.height) {
        return false;
    }
    const SDL_Rect surface{0, 0, target.width, target.height};
    if (!SDL_IntersectRect(&out.to, &surface, &out.shown)) return false;
    // SDL steps through a rectangle that the clip cuts, or a blend that the surface's edge cuts, in
    // other ways; a blend at its texels' size goes through other arithmetic.
    SDL_Rect inClip = out.shown;
    if (clip && (!SDL_IntersectRect(&out.shown, clip, &inClip) || !SDL_RectEquals(&inClip, &out.shown))) return false;
    if (mode != SDL_BLENDMODE_BLEND) return true;
    // Copies and adds may be cut by the surface's edge, but a blend must lie wholly on it and
    // change size. A blend of 64 x 64 texels onto 64 x 64 pixels is refused; onto 128 x 128 it
    // passes when all of it shows.
    const bool cut = out.shown.w != out.to.w || out.shown.h != out.to.h;
    const bool scaled = out.from.w != out.to.w || out.from.h != out.to.h;
    return scaled && !cut;
}

namespace {

using lanes::Bytes;
using lanes::Lanes;

// Four pixels in 16 bytes, the same size as Bytes and Lanes, so a cast between them keeps the
// bits.
typedef uint32_t Words __attribute__((vector_size(16)));

// Four texels gathered by their columns, kept in registers.
inline Words gather(const uint32_t* line, const uint32_t* columns) {
    return Words{line[columns[0]], line[columns[1]], line[columns[2]], line[columns[3]]};
}

// Whether every one of four words has all the bits of `mask` clear (or, `all`, set).
inline bool none(Words w, uint32_t mask) {
    const Words m = w & mask;
    uint64_t halves[2];
    std::memcpy(halves, &m, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}
inline bool all(Words w, uint32_t mask) { return none(~w, mask); }

// Multiplies the alpha like the colours and premultiplies nothing: a channel of 200 with a tint of
// 128 gives 25,600 / 255, rounded down to 100.
inline Bytes tinted(Bytes light, Lanes tint) {
    return lanes::narrow(lanes::div255(lanes::low(light) * tint), lanes::div255(lanes::high(light) * tint));
}

// Four texels put onto four pixels.
template <SDL_BlendMode kMode>
inline void four(Words texels, uint32_t* under, Lanes tint, bool isTinted) {
    Bytes light = reinterpret_cast<Bytes>(texels);
    if (kMode == SDL_BLENDMODE_NONE) {
        if (isTinted) light = tinted(light, tint);
        std::memcpy(under, &light, sizeof light);
        return;
    }
    // Clear texels change nothing; opaque ones at full opacity replace what is under them, tinted.
    if (none(texels, 0xff000000u)) return;
    // Lane 3 of the tint is its alpha. With both alphas at 255 the blend would multiply the pixels
    // below by zero, so the result is the same without reading them.
    if (kMode == SDL_BLENDMODE_BLEND && tint[3] == 255 && all(texels, 0xff000000u)) {
        if (isTinted) light = tinted(light, tint);
        std::memcpy(under, &light, sizeof light);
        return;
    }
    Bytes below;
    std::memcpy(&below, under, sizeof below);
    constexpr bool kAdds = kMode == SDL_BLENDMODE_ADD;
    // For a red of 200 with alpha 128, untinted, over a red of 100, the light is 200 * 128 / 255 =
    // 100. Blending keeps 100 * 127 / 255 = 49 of the pixel and gives 149; adding gives 200.
    const Bytes mixed = lanes::narrow(lanes::mix<kAdds>(lanes::low(light), lanes::low(below), tint),
                                      lanes::mix<kAdds>(lanes::high(light), lanes::high(below), tint));
    std::memcpy(under, &mixed, sizeof mixed);
}

// Expects `columns` to hold one texel column for each visible pixel, in rising order, since the
// searches below are binary.
template <SDL_BlendMode kMode>
void rows(const ParticleLayer::Picture& picture, const QuadBlitter::Placed& placed, const uint32_t* columns,
          const QuadBlitter::Target& target) {
    const SDL_Color& c = placed.color;
    const Lanes tint = lanes::tintOf(c.r, c.g, c.b, c.a);
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    const int count = placed.shown.w;
    // A 16.16 step, as for the columns. Two texel rows on four pixel rows give a step of 32,768,
    // and starting at 16,384 the rows read 0, 0, 1, 1.
    const uint32_t step = (static_cast<uint32_t>(placed.from.h) << 16) / static_cast<uint32_t>(placed.to.h);
    uint32_t tail[4];
    for (int y = placed.shown.y; y < placed.shown.y + placed.shown.h; ++y) {
        // Counted from the rectangle's own top, not from its visible part, so a cut at the
        // surface's edge doesn't shift the picture.
        const uint32_t at = step / 2 + step * static_cast<uint32_t>(y - placed.to.y);
        const uint32_t* line = &picture.pixels[(static_cast<size_t>(placed.from.y) + (at >> 16)) * picture.width];
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                                    static_cast<ptrdiff_t>(y) * target.pitch) + placed.shown.x;
        // At equal widths the step is exactly one texel, so the columns are one unbroken run that
        // starts at columns[0].
        if (kMode == SDL_BLENDMODE_NONE && !tinted && placed.from.w == placed.to.w) {
            std::memcpy(row, line + columns[0], static_cast<size_t>(count) * sizeof(uint32_t));
            continue;
        }
        // Only the pixels whose texels lie within the texel row's span of ones that are not clear.
        const size_t texelRow = static_cast<size_t>(placed.from.y) + (at >> 16);
        int x = 0;
        int end = count;
        // A plain copy must write clear texels as well and so keeps the full width.
        if (kMode != SDL_BLENDMODE_NONE) {
            const uint32_t first = picture.seenFrom[texelRow];
            const uint32_t last = picture.seenTo[texelRow];
            if (first >= last) continue;
            // The span's end is exclusive. With columns 0, 0, 1, 1, 2, 2 and a span from 1 to 2,
            // pixels 2 and 3 are drawn.
            x = static_cast<int>(std::lower_bound(columns, columns + count, first) - columns);
            end = static_cast<int>(std::lower_bound(columns + x, columns + count, last) - columns);
        }
        for (; x + 4 <= end; x += 4) four<kMode>(gather(line, columns + x), row + x, tint, tinted);
        if (x >= end) continue;
        // The row's last pixels (fewer than four) through copies of their own.
        const int left = end - x;
        // The words left over stay clear texels and only `left` pixels are copied back. Storing a
        // whole vector at `row + x` would write past the end of the span.
        Words texels{};
        for (int k = 0; k < left; ++k) texels[k] = line[columns[x + k]];
        std::copy_n(row + x, left, tail);
        four<kMode>(texels, tail, tint, tinted);
        std::copy_n(tail, left, row + x);
    }
}

}  // namespace

// A picture is known by its address and that of its texels, not by their values, so the texels
// must not change while a copy is kept. The place on the target is left out: a moving rectangle
// keeps its copy.
bool QuadBlitter::ScaledKey::operator==(const ScaledKey& o) const {
    return picture == o.picture && texels == o.texels && from.x == o.from.x && from.y == o.from.y && from.w == o.from.w &&
           from.h == o.from.h && wide == o.wide && high == o.high && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a;
}

// Null tells draw() to scale the picture directly. A returned copy should be used before the next
// call, which may refill its slot.
const QuadBlitter::Scaled* QuadBlitter::scaledCopy(const ParticleLayer::Picture& picture, const Placed& placed,
                                                   const Target& target) {
    constexpr size_t kKept = 4;
    const ScaledKey key{&picture, picture.pixels.data(), placed.from, placed.to.w, placed.to.h, placed.color};
    // Serves as a clock: the slot with the smallest `used` is the one drawn longest ago.
    ++_draws;
    for (Scaled& s : _scaled) {
        if (s.key == key) {
            s.used = _draws;
            return &s;
        }
    }
    // The first draw of a key is only noted here, the second takes the note out and makes the
    // copy, and later ones return from the loop above. With eight keys noted, a new one pushes out
    // the oldest.
    constexpr size_t kSeen = 8;
    const auto seen = std::find(_seen.begin(), _seen.end(), key);
    const bool again = seen != _seen.end();
    if (again) {
        _seen.erase(seen);
    } else {
        if (_seen.size() == kSeen) _seen.erase(_seen.begin());
        _seen.push_back(key);
    }
    // Kept only when drawn again, and no larger than two surfaces.
    const size_t size = static_cast<size_t>(placed.to.w) * static_cast<size_t>(placed.to.h);
    // On a 1280 x 720 target the limit is 1,843,200 pixels. A key refused for its size has already
    // lost its note, so its next draw counts as a first one.
    if (!again || size > 2 * static_cast<size_t>(target.width) * static_cast<size_t>(target.height)) return nullptr;
    Scaled* slot = nullptr;
    if (_scaled.size() < kKept) {
        slot = &_scaled.emplace_back();
    } else {
        slot = &*std::min_element(_scaled.begin(), _scaled.end(),
                                  [](const Scaled& a, const Scaled& b) { return a.used < b.used; });
    }
    slot->key = key;
    slot->used = _draws;
    // Old pixels may remain after the resize, but the copy below has no blending and overwrites
    // them all.
    slot->pixels.resize(size);
    // The whole copy drawn as it is drawn onto a surface of its own size.
    Placed whole = placed;
    whole.to = {0, 0, placed.to.w, placed.to.h};
    whole.shown = whole.to;
    // Must be blit() and not draw(), which would find this slot by its key and take its pixels
    // before they are made.
    blit(picture, SDL_BLENDMODE_NONE, whole,
          Target{slot->pixels.data(), placed.to.w * static_cast<int>(sizeof(uint32_t)), placed.to.w, placed.to.h});
    return slot;
}

void QuadBlitter::draw(const ParticleLayer::Picture& picture, SDL_BlendMode mode, const Placed& placed,
                       const Target& target) {
    if (placed.shown.w <= 0 || placed.shown.h <= 0) return;
    // Without scaling, a copy gains nothing: rows() already reads such texels in sequence.
    if (mode == SDL_BLENDMODE_NONE && (placed.from.w != placed.to.w || placed.from.h != placed.to.h)) {
        if (const Scaled* s = scaledCopy(picture, placed, target)) {
            const size_t count = static_cast<size_t>(placed.shown.w) * sizeof(uint32_t);
            for (int y = placed.shown.y; y < placed.shown.y + placed.shown.h; ++y) {
                // The copy holds the whole rectangle, so a cut part starts inside it: with to.x at
                // -5 and shown.x at 0, each row starts at the copy's column 5.
                const uint32_t* from = &s->pixels[static_cast<size_t>(y - placed.to.y) * static_cast<size_t>(placed.to.w) +
                                                  static_cast<size_t>(placed.shown.x - placed.to.x)];
                std::memcpy(reinterpret_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * target.pitch +
                                static_cast<ptrdiff_t>(placed.shown.x) * static_cast<ptrdiff_t>(sizeof(uint32_t)),
                            from, count);
            }
            return;
        }
    }
    blit(picture, mode, placed, target);
}

void QuadBlitter::blit(const ParticleLayer::Picture& picture, SDL_BlendMode mode, const Placed& placed,
                        const Target& target) {
    // SDL's nearest texel: a 16.16 step from half a step in.
    const uint32_t step = (static_cast<uint32_t>(placed.from.w) << 16) / static_cast<uint32_t>(placed.to.w);
    // One table serves all the rows, because a pixel's texel column doesn't depend on its y.
    _columns.resize(static_cast<size_t>(placed.shown.w));
    for (int i = 0; i < placed.shown.w; ++i) {
        // Two texels from column 10 on three pixels give a step of 43,690 and positions 21,845,
        // 65,535 and 109,225, so the columns are 10, 10 and 11.
        const uint32_t at = step / 2 + step * static_cast<uint32_t>(placed.shown.x - placed.to.x + i);
        _columns[static_cast<size_t>(i)] = static_cast<uint32_t>(placed.from.x) + (at >> 16);
    }
    switch (mode) {
    case SDL_BLENDMODE_NONE: return rows<SDL_BLENDMODE_NONE>(picture, placed, _columns.data(), target);
    case SDL_BLENDMODE_BLEND: return rows<SDL_BLENDMODE_BLEND>(picture, placed, _columns.data(), target);
    case SDL_BLENDMODE_ADD: return rows<SDL_BLENDMODE_ADD>(picture, placed, _columns.data(), target);
    default: return;
    }
}

}  // namespace sdl
}  // namespace engine
