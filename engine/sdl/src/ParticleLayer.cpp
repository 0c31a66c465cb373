#include "engine/sdl/ParticleLayer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PixelLanes.h"

namespace engine {
namespace sdl {

ParticleLayer::Picture ParticleLayer::Picture::load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return Picture();
    Picture picture = fromSurface(loaded);
    SDL_FreeSurface(loaded);
    return picture;
}

ParticleLayer::Picture ParticleLayer::Picture::fromSurface(SDL_Surface* surface) {
    Picture picture;
    SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) return picture;
    std::vector<uint32_t> rows(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch;
        std::copy_n(reinterpret_cast<const uint32_t*>(row), argb->w, &rows[static_cast<size_t>(y) * argb->w]);
    }
    picture.width = argb->w;
    picture.height = argb->h;
    picture.pixels = std::move(rows);
    SDL_FreeSurface(argb);
    picture.findSpans();
    return picture;
}

ParticleLayer::Picture ParticleLayer::Picture::fromArgb(int width, int height, const uint32_t* pixels) {
    Picture picture;
    if (width <= 0 || height <= 0) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    picture.findSpans();
    return picture;
}

void ParticleLayer::Picture::findSpans() {
    seenFrom.assign(static_cast<size_t>(height), 0u);
    seenTo.assign(static_cast<size_t>(height), 0u);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
        int first = 0;
        while (first < width && (row[first] >> 24) == 0) ++first;
        int last = width;
        while (last > first && (row[last - 1] >> 24) == 0) --last;
        if (first < last) {
            seenFrom[static_cast<size_t>(y)] = static_cast<uint32_t>(first);
            seenTo[static_cast<size_t>(y)] = static_cast<uint32_t>(last);
        }
    }
}

ParticleLayer::ParticleLayer(int wide, int high, int shrink)
    : _wide(std::max(0, wide / std::max(1, shrink))),
      _high(std::max(0, high / std::max(1, shrink))),
      _shrink(std::max(1, shrink)),
      _light(static_cast<size_t>(_wide) * static_cast<size_t>(_high)),
      _out(static_cast<size_t>(_wide) * static_cast<size_t>(_high) * static_cast<size_t>(_shrink * _shrink)),
      _bands(static_cast<size_t>((_high + kBandRows - 1) / kBandRows)),
      _litFrom(static_cast<size_t>(_high), 0),
      _litTo(static_cast<size_t>(_high), 0) {}

namespace {

struct Corners {
    SDL_FPoint origin, across, up;  // bottom-left, and the edges to bottom-right and to top-left
    SDL_FPoint uv, uvAcross, uvUp;
    SDL_Color color;
    int x0, x1, y0, y1;  // the pixels whose centres its box holds, within the layer
};

// The pixel columns (or rows) whose centres lie in [lo, hi], within [0, size).
void centresWithin(float lo, float hi, int size, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
    last = std::min(size - 1, static_cast<int>(std::floor(hi - 0.5f)));
}

using lanes::Bytes;
using lanes::Lanes;
using lanes::alphaOf;
using lanes::div255;
using lanes::high;
using lanes::low;
using lanes::narrow;
typedef float Floats __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(16)));

// SDL's software renderer places a triangle's corners on whole pixels and whole texels, cut
// towards zero; the layer's quads sit where its triangles did.
SDL_Vertex onWholePixels(const SDL_Vertex& v, const ParticleLayer::Picture& picture) {
    SDL_Vertex out = v;
    out.position = {std::trunc(v.position.x), std::trunc(v.position.y)};
    const float pw = static_cast<float>(picture.width);
    const float ph = static_cast<float>(picture.height);
    out.tex_coord = {std::trunc(v.tex_coord.x * pw) / pw, std::trunc(v.tex_coord.y * ph) / ph};
    return out;
}

// Where the run of `columns` (`count` texel columns u + i * step rounded down, so running one way) for
// which `before` holds ends, `before` turning at the column `value`: a guess from u and the step, made
// exact by the few steps along that rounding and clamping leave.
template <typename Before>
size_t runEnd(const int32_t* columns, size_t count, float u, float step, int32_t value, Before before) {
    size_t at = 0;
    if (step != 0.f) {
        const float guess = (static_cast<float>(value) - u) / step;
        at = !(guess > 0.f) ? 0 : (guess >= static_cast<float>(count) ? count : static_cast<size_t>(guess));
    }
    while (at > 0 && !before(columns[at - 1])) --at;
    while (at < count && before(columns[at])) ++at;
    return at;
}

// The pixels of one quad, in SDL's arithmetic: the texel tinted, then premultiplied by its
// alpha, then blended over (or added to) the layer, each step rounded down.
template <bool kAdds>
void fillQuad(const ParticleLayer::Picture& picture, const Corners& q, uint32_t* light, int wide,
              std::vector<int32_t>& columns, std::vector<uint32_t>& rowLight, int* litFrom, int* litTo) {
    // A pixel centre p is origin + across * s + up * t; it is in the quad for s and t in [0, 1).
    const float det = q.across.x * q.up.y - q.across.y * q.up.x;
    if (std::fabs(det) < 1e-6f) return;
    const float sx = q.up.y / det, sy = -q.up.x / det;
    const float tx = -q.across.y / det, ty = q.across.x / det;
    const float pw = static_cast<float>(picture.width);
    const float ph = static_cast<float>(picture.height);
    // Texel coordinates are affine in s and t, so in x along a row.
    const float ux = (q.uvAcross.x * sx + q.uvUp.x * tx) * pw;
    const float vx = (q.uvAcross.y * sx + q.uvUp.y * tx) * ph;
    const Floats steps{0.f, 1.f, 2.f, 3.f};
    const Floats lastCol = Floats{} + (pw - 1.f);
    const Floats lastLine = Floats{} + (ph - 1.f);
    const Lanes tint = lanes::tintOf(q.color.r, q.color.g, q.color.b, q.color.a);
    const uint32_t* texels = picture.pixels.data();
    // Texels less opaque than this are clear once tinted: they change nothing.
    if (q.color.a == 0) return;
    const uint32_t seen = (255u + q.color.a - 1) / q.color.a;
    // A quad that is not turned keeps its texel columns from row to row (s and u do not change with
    // y, t and v not with x): they are worked out once, as the row's steps would give them.
    const bool straight = q.across.y == 0.f && q.up.x == 0.f && q.uvAcross.y == 0.f && q.uvUp.x == 0.f;
    int columnsFrom = 1;
    int columnsTo = 0;
    float columnsU = 0.f;
    int32_t litLine = -1;  // the texel row whose light rowLight holds
    size_t litFromAt = 0;  // and the run of columns in it that show, from, past the last
    size_t litToAt = 0;
    int runFrom = 1;  // a quad that is not turned: its rows' run of pixels inside, once found
    int runTo = 0;
    for (int y = q.y0; y <= q.y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - q.origin.y;
        // s and t at the row's pixel x are s0 + sx * x and t0 + tx * x.
        const float ox = 0.5f - q.origin.x;
        const float s0 = ox * sx + dy * sy;
        const float t0 = ox * tx + dy * ty;
        const auto inside = [&](int x) {
            const float s = s0 + sx * static_cast<float>(x);
            const float t = t0 + tx * static_cast<float>(x);
            return s >= 0.f && s < 1.f && t >= 0.f && t < 1.f;
        };
        int x0;
        int x1;
        if (runFrom <= runTo) {
            // Not turned: s does not change with y and t not with x, so a row is inside where the
            // first one was, or nowhere.
            if (t0 < 0.f || t0 >= 1.f) continue;
            x0 = runFrom;
            x1 = runTo;
        } else {
            // The row's run of pixels inside, found from where s and t cross 0 and 1, then made exact.
            float lo = static_cast<float>(q.x0);
            float hi = static_cast<float>(q.x1);
            for (const auto& [base, step] : {std::pair<float, float>{s0, sx}, {t0, tx}}) {
                if (step == 0.f) {
                    if (base < 0.f || base >= 1.f) hi = lo - 1.f;
                    continue;
                }
                const float a = -base / step;
                const float b = (1.f - base) / step;
                lo = std::max(lo, std::min(a, b) - 1.f);
                hi = std::min(hi, std::max(a, b) + 1.f);
            }
            if (hi < lo) continue;
            x0 = std::max(q.x0, static_cast<int>(std::floor(lo)));
            x1 = std::min(q.x1, static_cast<int>(std::ceil(hi)));
            while (x0 <= x1 && !inside(x0)) ++x0;
            while (x1 >= x0 && !inside(x1)) --x1;
            if (x0 > x1) continue;
            if (straight) {
                runFrom = x0;
                runTo = x1;
            }
        }
        const float s = s0 + sx * static_cast<float>(x0);
        const float t = t0 + tx * static_cast<float>(x0);
        const float u = (q.uv.x + q.uvAcross.x * s + q.uvUp.x * t) * pw;
        const float v = (q.uv.y + q.uvAcross.y * s + q.uvUp.y * t) * ph;
        uint32_t* row = light + static_cast<ptrdiff_t>(y) * wide;
        if (straight) {
            if (x0 != columnsFrom || x1 != columnsTo || u != columnsU) {
                // Through the last group of four, as the steps reach past a row's end.
                const int count = (x1 - x0 + 4) / 4 * 4;
                columns.resize(static_cast<size_t>(count));
                for (int i = 0; i < count; i += 4) {
                    Floats us = u + (steps + static_cast<float>(i)) * ux;
                    us = us < 0.f ? Floats{} : (us > lastCol ? lastCol : us);
                    const Ints at4 = __builtin_convertvector(us, Ints);
                    std::memcpy(&columns[static_cast<size_t>(i)], &at4, sizeof at4);
                }
                columnsFrom = x0;
                columnsTo = x1;
                columnsU = u;
                litLine = -1;
            }
            const float vs = v < 0.f ? 0.f : (v > ph - 1.f ? ph - 1.f : v);
            const int32_t texelRow = static_cast<int32_t>(vs);
            // Only the row's pixels whose texels are not clear can show: a soft particle's picture is
            // clear at its corners and margins. Columns run one way along a row (left to right, or
            // right to left for a mirrored quad), so the pixels that show are one run, found by halves.
            const uint32_t seenFrom = picture.seenFrom[static_cast<size_t>(texelRow)];
            const uint32_t seenTo = picture.seenTo[static_cast<size_t>(texelRow)];
            if (seenFrom >= seenTo) continue;
            if (texelRow != litLine) {
                const size_t count = static_cast<size_t>(x1 - x0 + 1);
                const int32_t lo = static_cast<int32_t>(seenFrom);
                const int32_t hi = static_cast<int32_t>(seenTo);
                if (ux >= 0.f) {
                    litFromAt = runEnd(columns.data(), count, u, ux, lo, [lo](int32_t c) { return c < lo; });
                    litToAt = runEnd(columns.data(), count, u, ux, hi, [hi](int32_t c) { return c < hi; });
                } else {
                    litFromAt = runEnd(columns.data(), count, u, ux, hi, [hi](int32_t c) { return c >= hi; });
                    litToAt = runEnd(columns.data(), count, u, ux, lo, [lo](int32_t c) { return c >= lo; });
                }
            }
            const size_t from = litFromAt;
            const size_t to = litToAt;
            if (from >= to) continue;
            litFrom[y] = std::min(litFrom[y], x0 + static_cast<int>(from));
            litTo[y] = std::max(litTo[y], x0 + static_cast<int>(to));
            // In whole groups of four from the run's first, as the blend below takes them.
            const size_t groupsFrom = from / 4 * 4;
            const size_t groupsTo = (to + 3) / 4 * 4;
            // A quad larger than its picture shows each texel row on several rows: its light, tinted
            // and premultiplied, is worked out once.
            if (texelRow != litLine) {
                const uint32_t* line = texels + static_cast<ptrdiff_t>(texelRow) * picture.width;
                rowLight.resize(columns.size());
                for (size_t i = groupsFrom; i < groupsTo; i += 4) {
                    const int32_t* at4 = &columns[i];
                    const uint32_t four[4] = {line[at4[0]], line[at4[1]], line[at4[2]], line[at4[3]]};
                    Bytes b;
                    std::memcpy(&b, four, sizeof b);
                    b = narrow(lanes::premultiplied(low(b), tint), lanes::premultiplied(high(b), tint));
                    std::memcpy(&rowLight[i], &b, sizeof b);
                }
                litLine = texelRow;
            }
            const int last = std::min(x1, x0 + static_cast<int>(groupsTo) - 1);
            for (int x = x0 + static_cast<int>(groupsFrom); x <= last; x += 4) {
                const uint32_t* lit = &rowLight[static_cast<size_t>(x - x0)];
                if ((lit[0] | lit[1] | lit[2] | lit[3]) == 0) continue;
                const int count = std::min(4, last - x + 1);
                uint32_t tail[4] = {0, 0, 0, 0};
                uint32_t* under = count == 4 ? row + x : tail;
                if (count < 4) std::copy_n(row + x, count, tail);
                Bytes l;
                Bytes bytes;
                std::memcpy(&l, lit, sizeof l);
                std::memcpy(&bytes, under, sizeof bytes);
                bytes = narrow(lanes::over<kAdds>(low(l), low(bytes)), lanes::over<kAdds>(high(l), high(bytes)));
                std::memcpy(under, &bytes, sizeof bytes);
                if (count < 4) std::copy_n(tail, count, row + x);
            }
            continue;
        }
        litFrom[y] = std::min(litFrom[y], x0);
        litTo[y] = std::max(litTo[y], x1 + 1);
        for (int x = x0; x <= x1; x += 4) {
            const int count = std::min(4, x1 - x + 1);
            const float at = static_cast<float>(x - x0);
            Floats us = u + (steps + at) * ux;
            Floats vs = v + (steps + at) * vx;
            us = us < 0.f ? Floats{} : (us > lastCol ? lastCol : us);
            vs = vs < 0.f ? Floats{} : (vs > lastLine ? lastLine : vs);
            const Ints at4 = __builtin_convertvector(vs, Ints) * picture.width + __builtin_convertvector(us, Ints);
            const Ints quad = {static_cast<int32_t>(texels[at4[0]]), static_cast<int32_t>(texels[at4[1]]),
                               static_cast<int32_t>(texels[at4[2]]), static_cast<int32_t>(texels[at4[3]])};
            // One compare of the four alphas and one test of its mask, not a chain of picks.
            const Ints visible = ((quad >> 24) & 0xff) >= static_cast<int32_t>(seen);
            uint64_t anyVisible[2];
            std::memcpy(anyVisible, &visible, sizeof anyVisible);
            if ((anyVisible[0] | anyVisible[1]) == 0) continue;
            const Bytes light = reinterpret_cast<Bytes>(quad);
            // A row's last pixels (fewer than four) go through a copy of their own.
            uint32_t tail[4] = {0, 0, 0, 0};
            uint32_t* under = count == 4 ? row + x : tail;
            if (count < 4) std::copy_n(row + x, count, tail);
            Bytes bytes;
            std::memcpy(&bytes, under, sizeof bytes);
            bytes = narrow(lanes::mix<kAdds>(low(light), low(bytes), tint),
                           lanes::mix<kAdds>(high(light), high(bytes), tint));
            std::memcpy(under, &bytes, sizeof bytes);
            if (count < 4) std::copy_n(tail, count, row + x);
        }
    }
}

}  // namespace

const std::vector<SDL_Rect>& ParticleLayer::fill(const Picture& picture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                                                 const int* indices, size_t indexCount) {
    _filled.clear();
    _rects.clear();
    _box = {0, 0, 0, 0};
    _handedOn = true;
    if (picture.empty() || _wide == 0 || _high == 0) return _rects;
    const bool adds = mode == SDL_BLENDMODE_ADD;
    _adds = adds;
    for (Span& band : _bands) band = {_wide, 0};

    // Where each quad may reach: its bands widen to hold it.
    std::vector<Corners> quads;
    quads.reserve(indexCount / 6);
    for (size_t k = 0; k + 6 <= indexCount; k += 6) {
        const SDL_Vertex a = onWholePixels(vertices[indices[k]], picture);
        const SDL_Vertex b = onWholePixels(vertices[indices[k + 1]], picture);
        const SDL_Vertex c = onWholePixels(vertices[indices[k + 2]], picture);
        const SDL_Vertex d = onWholePixels(vertices[indices[k + 5]], picture);
        const float minX = std::min({a.position.x, b.position.x, c.position.x, d.position.x});
        const float maxX = std::max({a.position.x, b.position.x, c.position.x, d.position.x});
        const float minY = std::min({a.position.y, b.position.y, c.position.y, d.position.y});
        const float maxY = std::max({a.position.y, b.position.y, c.position.y, d.position.y});
        int x0, x1, y0, y1;
        centresWithin(minX, maxX, _wide, x0, x1);
        centresWithin(minY, maxY, _high, y0, y1);
        if (x0 > x1 || y0 > y1 || a.color.a == 0) continue;
        for (int band = y0 / kBandRows; band <= y1 / kBandRows; ++band) {
            Span& span = _bands[static_cast<size_t>(band)];
            span.x0 = std::min(span.x0, x0);
            span.x1 = std::max(span.x1, x1 + 1);
        }
        quads.push_back({a.position,
                         {b.position.x - a.position.x, b.position.y - a.position.y},
                         {c.position.x - a.position.x, c.position.y - a.position.y},
                         a.tex_coord,
                         {b.tex_coord.x - a.tex_coord.x, b.tex_coord.y - a.tex_coord.y},
                         {c.tex_coord.x - a.tex_coord.x, c.tex_coord.y - a.tex_coord.y},
                         a.color, x0, x1, y0, y1});
    }
    // The layer is cleared, filled and handed on in rectangles of whole bands, neighbours of the same
    // columns as one.
    for (size_t band = 0; band < _bands.size(); ++band) {
        const Span& span = _bands[band];
        if (span.x0 >= span.x1) continue;
        const int y0 = static_cast<int>(band) * kBandRows;
        const int y1 = std::min(_high, y0 + kBandRows);
        SDL_Rect* last = _filled.empty() ? nullptr : &_filled.back();
        if (last && last->x == span.x0 && last->w == span.x1 - span.x0 && last->y + last->h == y0) {
            last->h += y1 - y0;
        } else {
            _filled.push_back({span.x0, y0, span.x1 - span.x0, y1 - y0});
        }
    }
    for (const SDL_Rect& rect : _filled) {
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            std::fill_n(&_light[static_cast<size_t>(y) * _wide + rect.x], rect.w, 0u);
            _litFrom[static_cast<size_t>(y)] = _wide;
            _litTo[static_cast<size_t>(y)] = 0;
        }
    }

    for (const Corners& q : quads) {
        if (adds) {
            fillQuad<true>(picture, q, _light.data(), _wide, _columns, _rowLight, _litFrom.data(), _litTo.data());
        } else {
            fillQuad<false>(picture, q, _light.data(), _wide, _columns, _rowLight, _litFrom.data(), _litTo.data());
        }
    }

    for (const SDL_Rect& rect : _filled) {
        const SDL_Rect out{rect.x * _shrink, rect.y * _shrink, rect.w * _shrink, rect.h * _shrink};
        _rects.push_back(out);
        if (_box.w == 0) {
            _box = out;
            continue;
        }
        SDL_Rect both;
        SDL_UnionRect(&_box, &out, &both);
        _box = both;
    }
    _handedOn = _rects.empty();
    return _rects;
}

const uint32_t* ParticleLayer::pixels() {
    if (_handedOn) return _out.data();
    _handedOn = true;
    const bool adds = _adds;
    const int outWide = _wide * _shrink;
    for (const SDL_Rect& rect : _filled) {
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            const uint32_t* from = &_light[static_cast<size_t>(y) * _wide + rect.x];
            uint32_t* to = &_out[static_cast<size_t>(y) * _shrink * outWide + static_cast<size_t>(rect.x) * _shrink];
            for (int x = 0; x < rect.w; ++x, ++from, to += _shrink) {
                uint32_t pixel = *from;
                if (adds) {
                    pixel |= 0xff000000u;
                } else if (const uint32_t a = pixel >> 24; a != 0 && a != 255) {
                    // Straight alpha, which the blend premultiplies again.
                    const float scale = 255.f / static_cast<float>(a);
                    const auto unmix = [scale](uint32_t k) {
                        return std::min(255u, static_cast<uint32_t>(static_cast<float>(k) * scale + 0.5f));
                    };
                    pixel = a << 24 | unmix((pixel >> 16) & 0xff) << 16 | unmix((pixel >> 8) & 0xff) << 8 | unmix(pixel & 0xff);
                }
                std::fill_n(to, _shrink, pixel);
            }
            // The row's copies below it.
            uint32_t* first = &_out[static_cast<size_t>(y) * _shrink * outWide + static_cast<size_t>(rect.x) * _shrink];
            for (int k = 1; k < _shrink; ++k) std::copy_n(first, rect.w * _shrink, first + static_cast<size_t>(k) * outWide);
        }
    }
    return _out.data();
}

namespace {

// Four pixels of premultiplied light over (or added to) four of the target's.
template <bool kAdds>
inline void lightOnto(const uint32_t* light, uint32_t* target) {
    Bytes l;
    Bytes under;
    std::memcpy(&l, light, sizeof l);
    std::memcpy(&under, target, sizeof under);
    const Bytes out = narrow(lanes::over<kAdds>(low(l), low(under)), lanes::over<kAdds>(high(l), high(under)));
    std::memcpy(target, &out, sizeof out);
}

template <bool kAdds>
void rowOnto(const uint32_t* light, uint32_t* target, int count) {
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        // No light (much of a band's span between particles) changes nothing.
        if ((light[x] | light[x + 1] | light[x + 2] | light[x + 3]) == 0) continue;
        lightOnto<kAdds>(light + x, target + x);
    }
    if (x == count) return;
    // The last pixels (fewer than four) through copies of their own.
    uint32_t lit[4] = {0, 0, 0, 0};
    uint32_t under[4] = {0, 0, 0, 0};
    std::copy_n(light + x, count - x, lit);
    std::copy_n(target + x, count - x, under);
    lightOnto<kAdds>(lit, under);
    std::copy_n(under, count - x, target + x);
}

}  // namespace

void ParticleLayer::blendOnto(uint32_t* target, int pitch, const SDL_Rect* clip) const {
    std::vector<uint32_t> widened;
    size_t widenedRow = SIZE_MAX;  // the filled row that `widened` holds, from its first lit column
    for (const SDL_Rect& handed : _rects) {
        SDL_Rect rect = handed;
        if (clip && !SDL_IntersectRect(&handed, clip, &rect)) continue;
        if (rect.w <= 0 || rect.h <= 0) continue;
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            // Only the columns the row's quads reached.
            const size_t filledRow = static_cast<size_t>(y / _shrink);
            const int x0 = std::max(rect.x, _litFrom[filledRow] * _shrink);
            const int x1 = std::min(rect.x + rect.w, _litTo[filledRow] * _shrink);
            if (x0 >= x1) continue;
            const uint32_t* light = &_light[filledRow * _wide];
            const uint32_t* from = light + x0;
            if (_shrink > 1) {
                // Each filled pixel as `shrink` pixels across, made once for the `shrink` rows that show it.
                const int litFrom = _litFrom[filledRow];
                if (filledRow != widenedRow) {
                    const int litTo = _litTo[filledRow];
                    widened.resize(static_cast<size_t>(litTo - litFrom) * static_cast<size_t>(_shrink));
                    uint32_t* to = widened.data();
                    for (int x = litFrom; x < litTo; ++x, to += _shrink) std::fill_n(to, _shrink, light[x]);
                    widenedRow = filledRow;
                }
                from = widened.data() + (x0 - litFrom * _shrink);
            }
            uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) + static_cast<ptrdiff_t>(y) * pitch) + x0;
            if (_adds) {
                rowOnto<true>(from, row, x1 - x0);
            } else {
                rowOnto<false>(from, row, x1 - x0);
            }
        }
    }
}

}  // namespace sdl
}  // namespace engine
