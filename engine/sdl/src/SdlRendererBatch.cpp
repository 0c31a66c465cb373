// The renderer's batching of quads into SDL geometry calls, the particle layers, and the frames it
// keeps and re-issues when nothing before them changed.
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "SdlBlend.h"

namespace engine {
namespace sdl {

// --- batching ---

void SdlRenderer::use(SDL_Texture* texture, const BlendFunc& blend, const NodeState& state) {
    // The blend functions are compared after mapping to an SDL mode, so two that map to the same
    // mode share a batch. The clip rectangles count only when both states are clipped.
    const SDL_BlendMode mode = blendMode(blend);
    const bool sameClip = state.clipped == _batchClipped && (!state.clipped || sameRect(state.clip, _batchClip));
    if (texture == _batchTexture && mode == _batchBlend && sameClip) return;
    // Must come before the assignments: flush() stamps the waiting quads with the _batch members,
    // which still describe them here.
    flush();
    _batchTexture = texture;
    _batchBlend = mode;
    _batchClipped = state.clipped;
    _batchClip = state.clip;
}

// Points come in with y growing upwards and SDL's y grows downwards, so y is flipped against the
// height of the innermost pass, or of the design size outside any pass. With a height of 640, a
// world y of 600 lands at 40.
void SdlRenderer::vertex(const AffineTransform& world, const Vec2& point, const SDL_Color& color, float u, float v) {
    const Vec2 p = world.apply(point);
    const float height = _passes.empty() ? _designSize.height : _passes.back().height;
    _vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, height - p.y}, color, SDL_FPoint{u, v}});
}

void SdlRenderer::quad(const AffineTransform& world, const Vec2 corners[4], const float uv[4][2],
                       const SDL_Color& color) {
    // Without blending, a quad of zero alpha still overwrites the pixels under it, so it is kept.
    if (color.a == 0 && _batchBlend != SDL_BLENDMODE_NONE) return;
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) vertex(world, corners[i], color, uv[i][0], uv[i][1]);
    // Wholly off the surface (the map's far buttons, a board's rows above the screen): not handed on.
    const float wide = _passes.empty() ? _designSize.width : _passes.back().width;
    const float high = _passes.empty() ? _designSize.height : _passes.back().height;
    // Taken after the four vertices are pushed, since push_back may move the storage.
    const SDL_Vertex* v = &_vertices[static_cast<size_t>(base)];
    const auto all = [v](auto outside) { return outside(v[0]) && outside(v[1]) && outside(v[2]) && outside(v[3]); };
    // The four corners must lie beyond the same edge. On a width of 960, corners from x 970 to
    // 1000 are dropped and corners from 950 to 1000 are kept; a quad with corners beyond different
    // edges may still cross the surface and stays too.
    if (all([](const SDL_Vertex& p) { return p.position.x < 0.f; }) ||
        all([wide](const SDL_Vertex& p) { return p.position.x > wide; }) ||
        all([](const SDL_Vertex& p) { return p.position.y < 0.f; }) ||
        all([high](const SDL_Vertex& p) { return p.position.y > high; })) {
        // No indices have been added yet, so taking the four vertices back leaves both lists in
        // step.
        _vertices.resize(static_cast<size_t>(base));
        return;
    }
    // Two triangles sharing the diagonal between corners 1 and 2: a base of 8 gives 8, 9, 10, 10,
    // 9, 11. The drawing and comparing code steps through indices in sixes and relies on this
    // layout.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

void SdlRenderer::flush() {
    // An empty clip rectangle would show nothing, so its quads are dropped before they can become
    // a batch.
    if (_indices.empty() || (_batchClipped && (_batchClip.w <= 0 || _batchClip.h <= 0))) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    Batch batch;
    batch.texture = _batchTexture;
    batch.blend = _batchBlend;
    batch.clipped = _batchClipped;
    batch.clip = _batchClip;
    batch.vertexCount = _vertices.size();
    batch.indexCount = _indices.size();
    batch.picture = _batchPicture;
    batch.soft = _batchSoft;
    // While frames are kept, the batch is recorded for issueFrame() or stopKeeping() to draw. Its
    // indices are copied unchanged and keep counting from its own first vertex: after 400 recorded
    // vertices, firstVertex is 400 and the indices still start at 0.
    if (_keeping) {
        batch.firstVertex = _frame.vertices.size();
        batch.firstIndex = _frame.indices.size();
        _frame.vertices.insert(_frame.vertices.end(), _vertices.begin(), _vertices.end());
        _frame.indices.insert(_frame.indices.end(), _indices.begin(), _indices.end());
        _frame.batches.push_back(batch);
    } else {
        draw(batch, _vertices.data(), _indices.data(), _indices.size());
    }
    _vertices.clear();
    _indices.clear();
}

// The vertices start at the batch's first one, but the indices may start part way through it, so
// the count to draw is passed apart from batch.indexCount.
void SdlRenderer::draw(const Batch& batch, const SDL_Vertex* vertices, const int* indices, size_t indexCount) {
    if (batch.picture) return drawLayered(batch, vertices, indices, indexCount);
    SDL_RenderSetClipRect(_renderer, batch.clipped ? &batch.clip : nullptr);
    if (!batch.texture) {
        SDL_SetRenderDrawBlendMode(_renderer, batch.blend);
        SDL_RenderGeometry(_renderer, nullptr, vertices, static_cast<int>(batch.vertexCount), indices,
                           static_cast<int>(indexCount));
        return;
    }
    const SDL_BlendMode mode = drawnMode(batch, vertices, indices, indexCount);
    // The blend mode is state of the texture itself, and another batch may have drawn the same
    // texture with a different one.
    SDL_SetTextureBlendMode(batch.texture, mode);
    if (const ParticleLayer::Picture* texels = blittedTexels(batch)) {
        return drawBlitted(batch, mode, *texels, vertices, indices, indexCount);
    }
    SDL_RenderGeometry(_renderer, batch.texture, vertices, static_cast<int>(batch.vertexCount), indices,
                       static_cast<int>(indexCount));
}

// Looks just at the vertices the given indices use, so part of a batch can be copied where the
// whole would be blended. One used vertex with an alpha of 254 is enough to keep the blending.
SDL_BlendMode SdlRenderer::drawnMode(const Batch& batch, const SDL_Vertex* vertices, const int* indices,
                                     size_t indexCount) const {
    // An opaque picture blended at full opacity replaces the pixels under it: drawn so, SDL's
    // software renderer copies (and stretches) it without mixing, several times faster.
    if (batch.blend == SDL_BLENDMODE_BLEND && _opaque.count(batch.texture) &&
        std::all_of(indices, indices + indexCount, [vertices](int i) { return vertices[i].color.a == 255; })) {
        return SDL_BLENDMODE_NONE;
    }
    return batch.blend;
}

// Gives the texels for writing straight into the target surface, or null when SDL has to draw.
// While a render target is set, as when issueFrame() takes its picture, the drawing belongs in
// that texture and not in the surface.
const ParticleLayer::Picture* SdlRenderer::blittedTexels(const Batch& batch) const {
    if (!_targetSurface || batch.picture || SDL_GetRenderTarget(_renderer)) return nullptr;
    const auto found = _texels.find(batch.texture);
    return found == _texels.end() ? nullptr : found->second;
}

// Quads that place() accepts are written into the surface by the blitter; the others gather into
// runs for SDL, in the original order. Of five quads with just the third accepted, SDL gets
// indices 0 to 11, the blitter 12 to 17, and SDL 18 to 29.
void SdlRenderer::drawBlitted(const Batch& batch, SDL_BlendMode mode, const ParticleLayer::Picture& picture,
                              const SDL_Vertex* vertices, const int* indices, size_t indexCount) {
    const QuadBlitter::Target target{static_cast<uint32_t*>(_targetSurface->pixels), _targetSurface->pitch,
                                     _targetSurface->w, _targetSurface->h};
    const SDL_Rect* clip = batch.clipped ? &batch.clip : nullptr;
    // SDL pairs a call's triangles from its first index: the runs it is handed start at whole quads.
    size_t handed = 0;  // indices before this one are drawn or handed to SDL
    bool flushed = false;
    QuadBlitter::Placed placed;
    for (size_t k = 0; k + 6 <= indexCount; k += 6) {
        if (!QuadBlitter::place(picture, mode, vertices, indices + k, clip, target, placed)) continue;
        // The quads still waiting lie under this one, so they go to SDL first.
        if (handed < k) {
            SDL_RenderGeometry(_renderer, batch.texture, vertices, static_cast<int>(batch.vertexCount), indices + handed,
                               static_cast<int>(k - handed));
            flushed = false;
        }
        // What SDL has queued lies under the rectangle.
        if (!flushed) SDL_RenderFlush(_renderer);
        // Neighbouring blitted quads share one flush; the flag drops again once more geometry is
        // queued.
        flushed = true;
        _blitter.draw(picture, mode, placed, target);
        handed = k + 6;
    }
    if (handed < indexCount) {
        SDL_RenderGeometry(_renderer, batch.texture, vertices, static_cast<int>(batch.vertexCount), indices + handed,
                           static_cast<int>(indexCount - handed));
    }
}

void SdlRenderer::drawLayered(const Batch& batch, const SDL_Vertex* vertices, const int* indices, size_t indexCount) {
    // A reference, so that the layer made on first use stays in its member for later batches.
    std::unique_ptr<ParticleLayer>& layer = batch.soft ? _halfLayer : _layer;
    const int wide = static_cast<int>(_designSize.width);
    const int high = static_cast<int>(_designSize.height);
    if (!layer) layer = std::make_unique<ParticleLayer>(wide, high, batch.soft ? 2 : 1);
    const std::vector<SDL_Rect>& rects = layer->fill(*batch.picture, batch.blend, vertices, indices, indexCount);
    for (const SDL_Rect& rect : rects) _layerPixels += static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h);
    if (rects.empty()) return;
    if (_targetSurface && !SDL_GetRenderTarget(_renderer)) {
        // What SDL has queued lies under the light.
        SDL_RenderFlush(_renderer);
        layer->blendOnto(static_cast<uint32_t*>(_targetSurface->pixels), _targetSurface->pitch,
                         batch.clipped ? &batch.clip : nullptr);
        return;
    }
    // One texture of the design size serves both layers. If it can't be made, this batch is
    // skipped and the next one tries again.
    if (!_layerTexture) {
        _layerTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, wide, high);
        if (!_layerTexture) return;
    }
    const SDL_Rect& box = layer->box();
    // The source pointer is moved to the box's top left corner, while the pitch stays that of a
    // whole layer row at four bytes a pixel. In a layer 960 wide, a box at x 10, y 3 starts 2890
    // pixels in.
    SDL_UpdateTexture(_layerTexture, &box, layer->pixels() + static_cast<ptrdiff_t>(box.y) * layer->wide() + box.x,
                      layer->wide() * 4);
    SDL_SetTextureBlendMode(_layerTexture, batch.blend);
    SDL_RenderSetClipRect(_renderer, batch.clipped ? &batch.clip : nullptr);
    // The texture holds the layer at its place on the surface, so source and destination are the
    // same rectangle.
    for (const SDL_Rect& rect : rects) SDL_RenderCopy(_renderer, _layerTexture, &rect, &rect);
}

void SdlRenderer::clearWith(const SDL_Color& color) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
}

// --- kept frames ---

void SdlRenderer::FrameDrawing::reset() {
    // The batches hold offsets into the other two lists, so the three are emptied together.
    batches.clear();
    vertices.clear();
    indices.clear();
}

bool SdlRenderer::framesCanBeKept() const {
    if (!_keepFrames || !SDL_RenderTargetSupported(_renderer)) return false;
    int outputWide = 0;
    int outputHigh = 0;
    if (SDL_GetRendererOutputSize(_renderer, &outputWide, &outputHigh) != 0) return false;
    // The picture is drawn into a texture at the design size: only where that is the output's.
    int logicalWide = 0;
    int logicalHigh = 0;
    SDL_RenderGetLogicalSize(_renderer, &logicalWide, &logicalHigh);
    // SDL reports a logical size of 0 when none is set. Any other size than the output's would
    // scale the drawing, and the picture would no longer match it pixel for pixel.
    if (logicalWide != 0 && (logicalWide != outputWide || logicalHigh != outputHigh)) return false;
    return outputWide == static_cast<int>(_designSize.width) && outputHigh == static_cast<int>(_designSize.height);
}

// Finds how far this frame draws the same as the last, as a batch and an index within it. The
// empty point means that nothing is shared, not even the clear. A first difference at index 15 of
// batch 2 gives batch 2, index 12.
SdlRenderer::Point SdlRenderer::firstChange() const {
    const FrameDrawing& now = _frame;
    const FrameDrawing& last = _lastFrame;
    const SDL_Color& a = now.clear;
    const SDL_Color& b = last.clear;
    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return {};
    const size_t batches = std::min(now.batches.size(), last.batches.size());
    for (size_t i = 0; i < batches; ++i) {
        const Batch& x = now.batches[i];
        const Batch& y = last.batches[i];
        // A texture listed as changed ends the common start even where the geometry is equal,
        // because its pixels may differ.
        const bool redrawn = x.texture && std::find(_changedTextures.begin(), _changedTextures.end(), x.texture) !=
                                              _changedTextures.end();
        if (redrawn || x.texture != y.texture || x.blend != y.blend || x.clipped != y.clipped ||
            (x.clipped && !sameRect(x.clip, y.clip)) || x.picture != y.picture || x.soft != y.soft) {
            return {i, 0};
        }
        const size_t indices = std::min(x.indexCount, y.indexCount);
        size_t same = 0;
        for (; same < indices; ++same) {
            const int ix = now.indices[x.firstIndex + same];
            const int iy = last.indices[y.firstIndex + same];
            if (ix != iy) break;
            const SDL_Vertex& vx = now.vertices[x.firstVertex + static_cast<size_t>(ix)];
            const SDL_Vertex& vy = last.vertices[y.firstVertex + static_cast<size_t>(iy)];
            // Compared byte by byte: a position of -0 against 0 counts as a change, which costs a
            // redraw but not a wrong frame.
            if (std::memcmp(&vx, &vy, sizeof(SDL_Vertex)) != 0) break;
        }
        // Also reached when one batch is merely longer than the other.
        if (same < x.indexCount || same < y.indexCount) {
            // A layer is put on the frame whole.
            if (x.picture) return {i, 0};
            // Whole quads: the software renderer fills a quad's two triangles as one rectangle.
            return {i, same - same % 6};
        }
    }
    // The shared batches all agree, so any difference lies in the batches one frame has beyond the
    // other's.
    return {batches, 0};
}

// Draws from one point up to, but not including, the other. From batch 1, index 6 to batch 3,
// index 12: batch 1 from its second quad, batch 2 whole, and the first two quads of batch 3.
void SdlRenderer::issue(const FrameDrawing& frame, Point from, Point to) {
    for (size_t i = from.batch; i < frame.batches.size() && i <= to.batch; ++i) {
        const Batch& batch = frame.batches[i];
        const size_t first = i == from.batch ? from.index : 0;
        const size_t last = i == to.batch ? to.index : batch.indexCount;
        if (last <= first) continue;
        draw(batch, &frame.vertices[batch.firstVertex], &frame.indices[batch.firstIndex + first], last - first);
    }
}

// Finds the last batch whose copies alone overwrite the whole surface, so that nothing before it
// can show. Returns the number of batches when there is none.
size_t SdlRenderer::coveringBatch(const FrameDrawing& frame) {
    if (!_targetSurface) return frame.batches.size();
    const QuadBlitter::Target target{static_cast<uint32_t*>(_targetSurface->pixels), _targetSurface->pitch,
                                     _targetSurface->w, _targetSurface->h};
    for (size_t i = frame.batches.size(); i-- > 0;) {
        const Batch& batch = frame.batches[i];
        const ParticleLayer::Picture* texels = batch.texture ? blittedTexels(batch) : nullptr;
        if (!texels) continue;
        const SDL_Vertex* vertices = &frame.vertices[batch.firstVertex];
        const int* indices = &frame.indices[batch.firstIndex];
        if (drawnMode(batch, vertices, indices, batch.indexCount) != SDL_BLENDMODE_NONE) continue;
        // Copies as wide as the surface, every pixel of them written: the rows they hold, merged.
        std::vector<std::pair<int, int>> rows;
        QuadBlitter::Placed placed;
        for (size_t k = 0; k + 6 <= batch.indexCount; k += 6) {
            if (QuadBlitter::place(*texels, SDL_BLENDMODE_NONE, vertices, indices + k, batch.clipped ? &batch.clip : nullptr,
                                   target, placed) &&
                placed.shown.x == 0 && placed.shown.w == target.width) {
                rows.emplace_back(placed.shown.y, placed.shown.y + placed.shown.h);
            }
        }
        std::sort(rows.begin(), rows.end());
        int covered = 0;
        // The rows are sorted by their top, and covered is the end of the unbroken run from row 0.
        // For a height of 640, rows 0-300 and 280-640 reach 640; with 310-640 as the second, the
        // gap stops the run at 300.
        for (const auto& [top, bottom] : rows) {
            if (top > covered) break;
            covered = std::max(covered, bottom);
        }
        if (covered >= target.height) return i;
    }
    return frame.batches.size();
}

void SdlRenderer::issueFrame() {
    const Point end{_frame.batches.size(), 0};
    // Without a valid last frame the change is at the very start, so no part of this frame counts
    // as shared.
    const Point change = _lastFrameValid ? firstChange() : Point{};
    const size_t cover = coveringBatch(_frame);
    if (cover < _frame.batches.size() && cover >= change.batch) {
        // Neither the clear nor a picture of the frame's start would show (a start that stays the same
        // past the copies, a playing scene's background and board, still comes from its picture).
        _shotValid = false;
        issue(_frame, Point{cover, 0}, end);
        // The swap comes before the reset: the frame just drawn becomes the one to compare with,
        // and the older one is emptied for recording.
        std::swap(_frame, _lastFrame);
        _lastFrameValid = true;
        _frame.reset();
        _changedTextures.clear();
        return;
    }
    // The picture holds the frame up to _shotAt, so it serves as long as the first change is not
    // before that. A picture ending at batch 3 survives a change at batch 5, but not one at batch
    // 2.
    bool useShot = _shotValid && !before(change, _shotAt);
    // The common start has grown for a while (a board that stopped moving): take a longer picture.
    if (useShot && before(_shotAt, change)) {
        // The third such frame in a row takes a new picture; a frame that changes exactly where
        // the picture ends starts the count again.
        if (++_longerStarts >= 3) useShot = false;
    } else {
        _longerStarts = 0;
    }
    if (!useShot && (change.batch > 0 || change.index > 0)) {
        if (!_shot) {
            _shot = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      static_cast<int>(_designSize.width), static_cast<int>(_designSize.height));
        }
        if (_shot && SDL_SetRenderTarget(_renderer, _shot) == 0) {
            _issueTarget = _shot;
            clearWith(_frame.clear);
            // With the render target set, draw() and drawLayered() leave the surface alone and go
            // through SDL, so the whole start lands in the picture.
            issue(_frame, Point{}, change);
            _issueTarget = nullptr;
            SDL_SetRenderTarget(_renderer, nullptr);
            _shotValid = true;
            _shotAt = change;
            _longerStarts = 0;
            useShot = true;
        }
    }
    if (useShot) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        // The picture replaces every pixel and so stands in for the clear as well.
        SDL_SetTextureBlendMode(_shot, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_renderer, _shot, nullptr, nullptr);
        // Starts where the picture ends and not at the change, since an older picture may lack
        // batches that are shared by now.
        issue(_frame, _shotAt, end);
    } else {
        // Reached when the frames share no quads, or when the picture could not be made or drawn
        // into.
        _shotValid = false;
        clearWith(_frame.clear);
        issue(_frame, Point{}, end);
    }
    std::swap(_frame, _lastFrame);
    _lastFrameValid = true;
    _frame.reset();
    _changedTextures.clear();
}

void SdlRenderer::stopKeeping() {
    if (!_keeping) return;
    // Done while _keeping is still set, so the waiting quads join the recorded frame and are drawn
    // in order below. Later quads go straight to draw().
    flush();
    _keeping = false;
    _softGlows = false;
    clearWith(_frame.clear);
    issue(_frame, Point{}, Point{_frame.batches.size(), 0});
    _frame.reset();
    forgetKeptFrames();
}

void SdlRenderer::forgetKeptFrames() {
    // The next issueFrame() then neither compares with the last frame nor uses the picture; the
    // _shot texture itself stays for reuse.
    _shotValid = false;
    _lastFrameValid = false;
}

}  // namespace sdl
}  // namespace engine
