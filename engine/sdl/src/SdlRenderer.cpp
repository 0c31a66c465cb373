/*
 * Turns the engine's nodes into batches of triangles for SDL and owns the textures, fonts and
 * render targets they need. Within a pass, drawNode() picks the method for a node's kind,
 * stateOf() supplies its transform and clip, and the method names texture and blend through use()
 * before it adds corners. Passes and targets are stacks, so each begin call needs its end call, in
 * nested order. A frame's batches may be kept until endPass() issues them; beginTarget() ends that
 * first, since it changes a texture they may show.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DrawRecorder.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "SdlBlend.h"

namespace engine {
namespace sdl {
namespace {

constexpr const char* kTag = "SdlRenderer";

// Rounds to the nearest value: 200 * 200 / 255 is 156.9 and gives 157. A factor of 255 leaves the
// other one unchanged.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// The opacity goes into the alpha alone; the colours aren't premultiplied.
SDL_Color tint(const Color3B& color, uint8_t opacity) { return {color.r, color.g, color.b, opacity}; }

// Corners in node space (bottom-left, bottom-right, top-left, top-right) and their texture
// coordinates; any point of the quad is a bilinear mix, which is exact for these affine quads.
struct Quad {
    Vec2 pos[4];
    float uv[4][2];
    // `s` runs from left to right and `t` from bottom to top, both from 0 to 1.
    Vec2 posAt(float s, float t) const {
        const Vec2 bottom = pos[0] + (pos[1] - pos[0]) * s;
        const Vec2 top = pos[2] + (pos[3] - pos[2]) * s;
        return bottom + (top - bottom) * t;
    }
    // Uses the same mix as posAt(), so equal shares name the same spot of the picture. With v at 1
    // on the bottom edge and 0 on the top, t = 0.25 gives v = 0.75.
    void uvAt(float s, float t, float out[2]) const {
        for (int k = 0; k < 2; ++k) {
            const float bottom = uv[0][k] + (uv[1][k] - uv[0][k]) * s;
            const float top = uv[2][k] + (uv[3][k] - uv[2][k]) * s;
            out[k] = bottom + (top - bottom) * t;
        }
    }
};

// The quad a sprite shows: its rectangle of the texture, trimmed frames placed inside the
// untrimmed size, flips swapping texture sides.
bool spriteQuad(Sprite* sprite, Texture2D* texture, Quad& out) {
    const Rect& rect = sprite->getTextureRect();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // Tested before the divisions by the texture's size; the callers draw nothing on false.
    if (tw <= 0.f || th <= 0.f || rect.size.width <= 0.f || rect.size.height <= 0.f) return false;
    const bool rotated = sprite->isTextureRectRotated();
    Vec2 offset;
    Size original = sprite->getContentSize();
    if (SpriteFrame* frame = sprite->getSpriteFrame()) {
        offset = frame->getOffset();
        if (frame->getOriginalSize().width > 0.f) original = frame->getOriginalSize();
    }
    // The offset is measured from the centre of the untrimmed size: 60 units out of 100 with an
    // offset of 5 start at 20 + 5 = 25 and end at 85.
    const float x0 = (original.width - rect.size.width) * 0.5f + offset.x;
    const float y0 = (original.height - rect.size.height) * 0.5f + offset.y;
    out.pos[0] = {x0, y0};
    out.pos[1] = {x0 + rect.size.width, y0};
    out.pos[2] = {x0, y0 + rect.size.height};
    out.pos[3] = {x0 + rect.size.width, y0 + rect.size.height};

    // Texture rows run top-down, as in the image file and the sheet's rectangles.
    const float left = rect.origin.x / tw;
    const float top = rect.origin.y / th;
    // The rectangle keeps the upright picture's size, so a turned picture of 60 x 40 takes 40
    // texels across and 60 down.
    const float right = (rect.origin.x + (rotated ? rect.size.height : rect.size.width)) / tw;
    const float bottom = (rect.origin.y + (rotated ? rect.size.width : rect.size.height)) / th;
    // Texture coordinates of the picture's own corners: u and v across, before flips.
    float corner[4][2];
    if (rotated) {
        // The packer turned the picture a quarter clockwise: its top edge runs down the right side.
        const float c[4][2] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        std::copy(&c[0][0], &c[0][0] + 8, &corner[0][0]);
    } else {
        const float c[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
        std::copy(&c[0][0], &c[0][0] + 8, &corner[0][0]);
    }
    const bool fx = sprite->isFlippedX();
    const bool fy = sprite->isFlippedY();
    for (int i = 0; i < 4; ++i) {
        // Corner i shows the picture's corner mirrored across the flipped axes.
        int j = i;
        // In a corner's number, bit 0 means right and bit 1 means top, so flipping a bit crosses
        // one axis. With both flips, corner 0 takes the coordinates of corner 3.
        if (fx) j ^= 1;
        if (fy) j ^= 2;
        out.uv[i][0] = corner[j][0];
        out.uv[i][1] = corner[j][1];
    }
    return true;
}

// Whether every pixel of a picture is opaque (a picture without alpha is).
bool isOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // A picture that can't be converted counts as not opaque, so nothing is assumed about its
    // alpha.
    if (!argb) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        // Each row is found through the pitch, as rows may be padded. The loop ends after the
        // first row with a pixel whose alpha is below 255.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        opaque = std::all_of(row, row + argb->w, [](uint32_t p) { return (p >> 24) == 0xff; });
    }
    SDL_FreeSurface(argb);
    return opaque;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Size& designSize)
    : _renderer(renderer), _designSize(designSize) {
    SDL_RendererInfo info;
    // `info` is read only after the query succeeded; a null renderer or a failed query counts as
    // not software.
    _software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL_ttf is started only if nobody has done so yet, and `_ttfStarted` makes the destructor
    // quit just what was started here.
    if (TTF_WasInit() == 0) {
        if (TTF_Init() == 0) {
            _ttfStarted = true;
        } else {
            log(LogLevel::Error, kTag, "SDL_ttf: %s", TTF_GetError());
        }
    }
}

// The hooks go first, so that nothing calls into a renderer half taken down. Fonts must be closed
// before SDL_ttf quits, and the SDL renderer must still exist while its textures are destroyed,
// which is why SdlCanvas resets this object before it.
SdlRenderer::~SdlRenderer() {
    uninstall();
    dropTextLines();
    for (auto& entry : _fonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    for (auto& entry : _textures) {
        if (entry.second) SDL_DestroyTexture(entry.second);
    }
    _targetTextures.clear();
    if (_shot) SDL_DestroyTexture(_shot);
    if (_layerTexture) SDL_DestroyTexture(_layerTexture);
    if (_ttfStarted) TTF_Quit();
}

void SdlRenderer::install() {
    DrawRecorder::setBackend(this);
    // The measurer holds a bare `this`, so it must be taken out before the renderer goes;
    // uninstall() does that.
    Label::setLineMeasurer([this](const std::string& file, float size, const std::string& line) {
        return measureLine(file, size, line);
    });
}

void SdlRenderer::uninstall() {
    // If another backend has taken over since, its hooks are left alone.
    if (DrawRecorder::getBackend() != this) return;
    DrawRecorder::setBackend(nullptr);
    // The measurer reaches into this renderer's faces.
    Label::setLineMeasurer({});
}

const char* SdlRenderer::fallbackFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Textures are found by path. Render targets stand in the same map, put there by beginTarget(), so
// drawing a target's picture finds its texture here without loading a file.
SDL_Texture* SdlRenderer::textureFor(Texture2D* texture) {
    if (!texture) return nullptr;
    const std::string& path = texture->getPath();
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second;
    SDL_Texture* made = nullptr;
    // A downloaded picture has no file: its bytes came with it.
    const auto& encoded = texture->getEncodedData();
    // The final 1 makes SDL_image close the memory stream itself, so there is nothing to release
    // here on success or failure.
    SDL_Surface* surface = encoded && !encoded->empty()
                               ? IMG_Load_RW(SDL_RWFromConstMem(encoded->data(), static_cast<int>(encoded->size())), 1)
                               : IMG_Load(path.c_str());
    if (surface) {
        made = SDL_CreateTextureFromSurface(_renderer, surface);
        if (made && isOpaque(surface)) _opaque.insert(made);
        // The processor draws rectangles of it itself from a copy of its texels (a colour key aside).
        if (made && _software && _targetSurface && !SDL_HasColorKey(surface)) {
            // `_texels` points into the entry of `_pictures`, so that entry has to stay in place
            // for as long as the texture is listed.
            ParticleLayer::Picture& picture = _pictures[path];
            if (picture.empty()) picture = ParticleLayer::Picture::fromSurface(surface);
            if (!picture.empty()) _texels[made] = &picture;
        }
        SDL_FreeSurface(surface);
    }
    if (made) {
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    } else {
        log(LogLevel::Warning, kTag, "no pixels for '%s': not drawn", path.c_str());
    }
    // A failure is stored as null too, so a missing file is tried and reported once and not at
    // every draw.
    _textures[path] = made;
    return made;
}

// --- passes ---

void SdlRenderer::beginPass(Node* root) {
    Pass pass;
    pass.root = root;
    // A pass inside a target takes the target's pixel size, and one for the screen takes the
    // design size. The height matters to stateOf(), which turns clip rectangles upside down with
    // it.
    if (!_targets.empty()) {
        pass.width = static_cast<float>(_targets.back()->getTexture()->getPixelsWide());
        pass.height = static_cast<float>(_targets.back()->getTexture()->getPixelsHigh());
    } else {
        pass.width = _designSize.width;
        pass.height = _designSize.height;
        // A skipped pass still goes onto the stack, so that endPass() has something to take off,
        // but drawNode() and drawTriangles() return at once.
        pass.skipped = !_framePasses;
        pass.frame = true;
        if (!pass.skipped) {
            // What is still waiting belongs to the time before this frame and must go out before
            // the frame's record is reset.
            flush();
            dropUnusedTargets();
            _keeping = framesCanBeKept();
            _softGlows = _keeping && _software;
            _frame.reset();
            _frame.clear = _clearColor;
            // A kept frame has just stored its clear colour and isn't cleared here; otherwise the
            // screen is cleared now, before the first batch.
            if (!_keeping) clearWith(_clearColor);
        }
    }
    _passes.push_back(pass);
    // Transforms and clips depend on the pass's root and height, so states worked out for another
    // pass would be wrong here.
    _states.clear();
}

void SdlRenderer::endPass(Node*) {
    // The last batch is flushed while `_keeping` still stands, so that it belongs to the frame
    // issued below. If a render target ended the keeping during the pass, issueFrame() isn't
    // called.
    flush();
    if (!_passes.empty() && _passes.back().frame && _keeping) {
        _keeping = false;
        _softGlows = false;
        issueFrame();
    }
    if (!_passes.empty()) _passes.pop_back();
    _states.clear();
}

void SdlRenderer::beginTarget(RenderTexture* target, const Color4F* clear) {
    if (!target || !target->getTexture()) return;
    // Batches collected so far belong to the old target and must go out before the switch.
    flush();
    // Kept batches are drawn at the frame's end: they must not see what is drawn into the target now.
    stopKeeping();
    Texture2D* texture = target->getTexture();
    // A reference into the map, so the texture made below is stored by assigning it. For a path
    // not yet known this adds a null entry.
    SDL_Texture*& slot = _textures[texture->getPath()];
    // Its pixels change: the frames that show it differ there.
    if (slot) _changedTextures.push_back(slot);
    if (!slot) {
        slot = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 texture->getPixelsWide(), texture->getPixelsHigh());
        if (!slot) {
            // Returns before the target is pushed, so the matching endTarget() finds another
            // target, or none, on top and leaves the stack alone.
            log(LogLevel::Error, kTag, "render target: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
        _targetTextures[texture->getPath()] = texture;
        // A new texture's pixels are undefined, so it is cleared even when the caller asked for no
        // clear. An existing one without a clear colour keeps what was drawn before.
        clear = clear ? clear : &target->getClearColor();
    }
    _targets.push_back(target);
    SDL_SetRenderTarget(_renderer, slot);
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (clear) {
        // Clamps first, since a value beyond 1 would wrap in a byte; 0.5 becomes 127.5 and rounds
        // to 128.
        auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        SDL_SetRenderDrawColor(_renderer, channel(clear->r), channel(clear->g), channel(clear->b), channel(clear->a));
        SDL_RenderClear(_renderer);
    }
}

void SdlRenderer::endTarget(RenderTexture* target) {
    // Targets must end in reverse order of their beginning; a call for one that isn't on top
    // changes nothing.
    if (_targets.empty() || _targets.back() != target) return;
    // Must come before the switch, or the target's last batch would land in the outer one.
    flush();
    _targets.pop_back();
    SDL_Texture* outer = nullptr;
    // With no outer target the pointer stays null, which is SDL's name for the default target.
    if (!_targets.empty()) outer = _textures[_targets.back()->getTexture()->getPath()];
    SDL_SetRenderTarget(_renderer, outer);
}

void SdlRenderer::dropUnusedTargets() {
    // Waits until no target is open, as one of these textures could be the one being drawn into.
    if (!_targets.empty()) return;
    for (auto it = _targetTextures.begin(); it != _targetTextures.end();) {
        // A count above one means that something besides this map still holds the texture.
        if (it->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        auto found = _textures.find(it->first);
        if (found != _textures.end()) {
            if (found->second) {
                // The address must leave the set, because SDL may give it to a later texture,
                // which would then pass for opaque.
                _opaque.erase(found->second);
                SDL_DestroyTexture(found->second);
                _changedTextures.push_back(found->second);
            }
            _textures.erase(found);
        }
        it = _targetTextures.erase(it);
        // The batch's texture may be the one just destroyed, so it is forgotten.
        _batchTexture = nullptr;
    }
}

// --- node state ---

const SdlRenderer::NodeState& SdlRenderer::stateOf(Node* node) {
    // Each node is worked out once per pass. The walk up stores the ancestors as well, so a
    // sibling finds its parent's state ready.
    auto found = _states.find(node);
    if (found != _states.end()) return found->second;
    NodeState state;
    Node* parent = node->getParent();
    // A pass starts from its root's own transform (a render target draws the node at its place
    // inside the target), so the walk up stops there.
    const bool top = !parent || (!_passes.empty() && node == _passes.back().root);
    if (top) {
        state.world = node->getNodeToParentTransform();
    } else {
        const NodeState& outer = stateOf(parent);
        // The node's own transform applies first and its parent's after it; the other order would
        // turn and scale about the wrong origin.
        state.world = node->getNodeToParentTransform().then(outer.world);
        state.clipped = outer.clipped;
        state.clip = outer.clip;
    }
    const auto* layout = dynamic_cast<ui::Layout*>(node);
    // The clip goes into the node's own state, so it cuts the node itself as well as its children.
    if (dynamic_cast<ui::ScrollView*>(node) || (layout && layout->isClippingEnabled())) {
        const Size& size = node->getContentSize();
        const Rect box = state.world.apply(Rect(0.f, 0.f, size.width, size.height));
        // Node space has y upwards and SDL has it downwards, so the box is mirrored within the
        // height of the pass.
        const float height = _passes.empty() ? _designSize.height : _passes.back().height;
        SDL_Rect rect{static_cast<int>(std::floor(box.getMinX())), static_cast<int>(std::floor(height - box.getMaxY())),
                      0, 0};
        // Near edges round down and far edges up, so partly covered pixels stay in: x from 10.3 to
        // 20.2 gives 10 and a width of 11. At a height of 600, y from 100 to 250 becomes 350 and a
        // height of 150.
        rect.w = static_cast<int>(std::ceil(box.getMaxX())) - rect.x;
        rect.h = static_cast<int>(std::ceil(height - box.getMinY())) - rect.y;
        if (state.clipped) {
            SDL_Rect both;
            // Clips that don't meet leave a rectangle of no size with `clipped` still set, which
            // is not the same as having no clip.
            if (!SDL_IntersectRect(&state.clip, &rect, &both)) both = {0, 0, 0, 0};
            rect = both;
        }
        state.clip = rect;
        state.clipped = true;
    }
    return _states.emplace(node, state).first->second;
}

// --- drawing ---

void SdlRenderer::drawNode(Node* node) {
    if (_passes.empty() || _passes.back().skipped) return;
    // The static casts rely on kindOf() matching the node's real class. A kind without a case here
    // draws nothing.
    switch (DrawRecorder::kindOf(node)) {
    case DrawKind::Sprite: return drawSprite(static_cast<Sprite*>(node), stateOf(node));
    case DrawKind::Scale9: return drawScale9(static_cast<Scale9Sprite*>(node), stateOf(node));
    case DrawKind::LayerColor: return drawLayerColor(static_cast<LayerColor*>(node), stateOf(node));
    case DrawKind::LabelAtlas: return drawLabelAtlas(static_cast<LabelAtlas*>(node), stateOf(node));
    case DrawKind::Label: return drawLabel(static_cast<Label*>(node), stateOf(node));
    case DrawKind::ProgressTimer: return drawProgressTimer(static_cast<ProgressTimer*>(node), stateOf(node));
    case DrawKind::Particles: return drawParticles(static_cast<ParticleSystemQuad*>(node), stateOf(node));
    default: return;
    }
}

void SdlRenderer::drawSprite(Sprite* sprite, const NodeState& state) {
    Texture2D* texture = sprite->getTexture();
    SDL_Texture* sdlTexture = textureFor(texture);
    if (!sdlTexture) return;
    Quad q;
    if (!spriteQuad(sprite, texture, q)) return;
    // use() comes before the corners are added, as it settles which texture, blend and clip they
    // are drawn with.
    use(sdlTexture, sprite->getBlendFunc(), state);
    quad(state.world, q.pos, q.uv, tint(sprite->getColor(), sprite->getDisplayedOpacity()));
}

void SdlRenderer::drawScale9(Scale9Sprite* sprite, const NodeState& state) {
    Texture2D* texture = sprite->getTexture();
    SDL_Texture* sdlTexture = textureFor(texture);
    // The whole picture's texture corners (rotation and flips included); each part takes its share.
    Quad whole;
    // Nothing is drawn when the texture failed to load or the sprite's rectangle is empty.
    if (!sdlTexture || !spriteQuad(sprite, texture, whole)) return;
    use(sdlTexture, sprite->getBlendFunc(), state);
    const SDL_Color color = tint(sprite->getColor(), sprite->getDisplayedOpacity());
    for (const Scale9Sprite::Slice& slice : sprite->getSlices()) {
        const Rect& d = slice.drawn;
        const Rect& s = slice.source;
        const Vec2 corners[4] = {{d.getMinX(), d.getMinY()}, {d.getMaxX(), d.getMinY()}, {d.getMinX(), d.getMaxY()},
                                 {d.getMaxX(), d.getMaxY()}};
        const float st[4][2] = {{s.getMinX(), s.getMinY()}, {s.getMaxX(), s.getMinY()}, {s.getMinX(), s.getMaxY()},
                                {s.getMaxX(), s.getMaxY()}};
        float uv[4][2];
        // A slice's source is given in shares of the picture from 0 to 1, not in texels, so uvAt()
        // can carry it through rotation and flips.
        for (int i = 0; i < 4; ++i) whole.uvAt(st[i][0], st[i][1], uv[i]);
        // Two triangles of their own, sharing no vertex: SDL's software renderer copies a pair that
        // shares an edge as a rectangle rounded on its own, which leaves a pixel gap between parts at
        // a fractional place; its triangles meet without one.
        const int base = static_cast<int>(_vertices.size());
        // Corners 1 and 2 are added twice to give each triangle three vertices of its own. With 12
        // vertices already there, the indices run from 12 to 17.
        for (const int i : {0, 1, 2, 2, 1, 3}) vertex(state.world, corners[i], color, uv[i][0], uv[i][1]);
        for (int i = 0; i < 6; ++i) _indices.push_back(base + i);
    }
}

void SdlRenderer::drawLayerColor(LayerColor* layer, const NodeState& state) {
    const Size& size = layer->getContentSize();
    const Vec2 corners[4] = {{0.f, 0.f}, {size.width, 0.f}, {0.f, size.height}, {size.width, size.height}};
    const float uv[4][2] = {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}};
    // Without a texture the coordinates above have no meaning; the vertex colour alone fills the
    // rectangle.
    use(nullptr, layer->getBlendFunc(), state);
    quad(state.world, corners, uv, tint(layer->getColor(), layer->getDisplayedOpacity()));
}

void SdlRenderer::drawLabelAtlas(LabelAtlas* atlas, const NodeState& state) {
    Texture2D* texture = atlas->getTexture();
    SDL_Texture* sdlTexture = textureFor(texture);
    const int w = atlas->getItemWidth();
    const int h = atlas->getItemHeight();
    if (!sdlTexture || w <= 0 || h <= 0) return;
    // Whole cells only: a strip at the right or bottom narrower than an item isn't counted.
    const int columns = texture->getPixelsWide() / w;
    const int rows = texture->getPixelsHigh() / h;
    if (columns <= 0 || rows <= 0) return;
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    use(sdlTexture, BlendFunc::alphaPremultiplied(), state);
    const SDL_Color color = tint(atlas->getColor(), atlas->getDisplayedOpacity());
    const std::string& text = atlas->getString();
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With a start character of 48, the
        // digit 7 (55) gives index 7, which in a sheet of five columns is column 2, row 1.
        const int index = static_cast<unsigned char>(text[i]) - atlas->getStartChar();
        if (index < 0 || index >= columns * rows) continue;
        const float u0 = static_cast<float>((index % columns) * w) / tw;
        const float v0 = static_cast<float>((index / columns) * h) / th;
        const float u1 = u0 + static_cast<float>(w) / tw;
        const float v1 = v0 + static_cast<float>(h) / th;
        // Follows the place in the string, so a character without a cell leaves a gap and doesn't
        // pull the rest to the left.
        const float x = static_cast<float>(i) * static_cast<float>(w);
        const Vec2 corners[4] = {{x, 0.f}, {x + w, 0.f}, {x, static_cast<float>(h)}, {x + w, static_cast<float>(h)}};
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        quad(state.world, corners, uv, color);
    }
}

void SdlRenderer::drawLabel(Label* label, const NodeState& state) {
    const int size = pointSize(label->getFontSize());
    const std::string& file = label->getFontFile();
    TTF_Font* font = fontFor(file, size);
    if (!font) return;
    // Names the face together with its size, so the same words at two sizes get separate line
    // textures.
    const std::string fontKey = file + "#" + std::to_string(size);
    const Size& box = label->getContentSize();
    const float lineHeight = Label::kLineHeight * label->getFontSize();
    const auto& lines = label->getLines();
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    float top = box.height;
    // `top` is the upper edge of the whole text block. A box 100 high with 60 of text gives 80,
    // which leaves 20 above and below.
    if (label->getVerticalAlignment() == TextVAlignment::Center) top = (box.height + textHeight) * 0.5f;
    if (label->getVerticalAlignment() == TextVAlignment::Bottom) top = textHeight;

    const Color4B& text = label->getTextColor();
    const Color3B& node = label->getColor();
    // The shadow and the outline are multiplied by this opacity as well, so they fade together
    // with the text.
    const uint8_t opacity = mul(text.a, label->getDisplayedOpacity());
    const SDL_Color color{mul(text.r, node.r), mul(text.g, node.g), mul(text.b, node.b), opacity};
    struct Copy {
        Vec2 shift;
        SDL_Color color;
    };
    // Copies are drawn in this order, and later ones cover earlier ones: the shadow, the outline,
    // then the text itself.
    std::vector<Copy> copies;
    if (label->isShadowEnabled()) {
        const Color4B& c = label->getShadowColor();
        copies.push_back({{label->getShadowOffset().width, label->getShadowOffset().height},
                          {c.r, c.g, c.b, mul(c.a, opacity)}});
    }
    if (label->isOutlineEnabled()) {
        const Color4B& c = label->getOutlineColor();
        const float o = static_cast<float>(std::max(1, label->getOutlineSize()));
        // The outline is the same line shifted left, right, down and up by at least one unit,
        // under the text.
        for (const Vec2& shift : {Vec2(-o, 0.f), Vec2(o, 0.f), Vec2(0.f, -o), Vec2(0.f, o)}) {
            copies.push_back({shift, {c.r, c.g, c.b, mul(c.a, opacity)}});
        }
    }
    copies.push_back({Vec2(), color});

    for (size_t k = 0; k < lines.size(); ++k) {
        // An empty line draws nothing but keeps its height, because the y below counts by `k`.
        if (lines[k].empty()) continue;
        const TextLine line = textLine(font, fontKey, lines[k]);
        if (!line.texture) continue;
        const float w = static_cast<float>(line.width);
        const float h = static_cast<float>(line.height);
        float x = 0.f;
        if (label->getHorizontalAlignment() == TextHAlignment::Center) x = (box.width - w) * 0.5f;
        if (label->getHorizontalAlignment() == TextHAlignment::Right) x = box.width - w;
        // The first part is the lower edge of the line's slot, the second centres the picture in
        // it. With `top` 80, a line height of 24 and a picture 20 high, the first line starts at
        // 56 + 2 = 58.
        const float y = top - lineHeight * static_cast<float>(k + 1) + (lineHeight - h) * 0.5f;
        use(line.texture, BlendFunc::alphaPremultiplied(), state);
        const float uv[4][2] = {{0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}};
        for (const Copy& copy : copies) {
            const Vec2 p = Vec2(x, y) + copy.shift;
            const Vec2 corners[4] = {p, {p.x + w, p.y}, {p.x, p.y + h}, {p.x + w, p.y + h}};
            quad(state.world, corners, uv, copy.color);
        }
    }
}

void SdlRenderer::drawProgressTimer(ProgressTimer* timer, const NodeState& state) {
    Sprite* sprite = timer->getSprite();
    if (!sprite) return;
    Texture2D* texture = sprite->getTexture();
    SDL_Texture* sdlTexture = textureFor(texture);
    Quad q;
    if (!sdlTexture || !spriteQuad(sprite, texture, q)) return;
    const float fraction = std::clamp(timer->getPercentage() / 100.f, 0.f, 1.f);
    // At zero per cent there is nothing to show; beyond this point the sweep is above zero.
    if (fraction <= 0.f) return;
    use(sdlTexture, sprite->getBlendFunc(), state);
    // The timer hands its colour and opacity to the sprite; the cascade above the timer is its own.
    const SDL_Color color = tint(sprite->getColor(), timer->getDisplayedOpacity());
    const Vec2 mid = timer->getMidpoint();

    if (timer->getType() == ProgressTimer::Type::Bar) {
        const Vec2 rate = timer->getBarChangeRate();
        // A rate of 1 lets an axis shrink with the percentage, and 0 keeps it full. At a quarter
        // with rate 1 and the midpoint at 0.5, the width is 0.25 and runs from 0.375 to 0.625.
        const float shownX = 1.f - rate.x * (1.f - fraction);
        const float shownY = 1.f - rate.y * (1.f - fraction);
        const float s0 = mid.x * (1.f - shownX);
        const float t0 = mid.y * (1.f - shownY);
        const float st[4][2] = {{s0, t0}, {s0 + shownX, t0}, {s0, t0 + shownY}, {s0 + shownX, t0 + shownY}};
        Vec2 corners[4];
        float uv[4][2];
        for (int i = 0; i < 4; ++i) {
            // Place and texture are cut by the same shares, so the bar uncovers the picture
            // without squeezing it.
            corners[i] = q.posAt(st[i][0], st[i][1]);
            q.uvAt(st[i][0], st[i][1], uv[i]);
        }
        quad(state.world, corners, uv, color);
        return;
    }

    // Radial: a fan about the midpoint, sweeping clockwise from twelve o'clock (anticlockwise
    // when reversed). Between two consecutive angles the rim lies on one side of the box, so the
    // box's corners inside the sweep are fan points of their own.
    const float sweep = fraction * 2.f * static_cast<float>(M_PI);
    const float dir = timer->isReverseDirection() ? -1.f : 1.f;
    auto angleOf = [&](float s, float t) {
        // The arguments are x before y, unlike the usual order, which puts zero at the top and
        // makes angles grow clockwise. From the middle, the top-right corner lies at an eighth of
        // a turn and the bottom-right one at three eighths.
        float a = std::atan2(dir * (s - mid.x), t - mid.y);
        if (a < 0.f) a += 2.f * static_cast<float>(M_PI);
        return a;
    };
    std::vector<float> angles{0.f, sweep};
    for (const auto& corner : {std::pair<float, float>{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}}) {
        const float a = angleOf(corner.first, corner.second);
        // At half a turn with a central midpoint, the two right corners fall inside the sweep, so
        // four angles make three triangles. Without the corners the fan would cut straight across
        // them.
        if (a > 0.f && a < sweep) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    auto rim = [&](float a) {
        const float dx = dir * std::sin(a);
        const float dy = std::cos(a);
        float t = 1e9f;
        // Takes the nearest side the ray meets. The small thresholds avoid dividing by almost zero
        // when the ray runs along an axis: straight up from the middle gives 0.5 / 1 and ends at
        // (0.5, 1).
        if (dx > 1e-6f) t = std::min(t, (1.f - mid.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -mid.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1.f - mid.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -mid.y / dy);
        if (t > 1e8f) t = 0.f;
        return std::pair<float, float>{std::clamp(mid.x + dx * t, 0.f, 1.f), std::clamp(mid.y + dy * t, 0.f, 1.f)};
    };
    auto emit = [&](float s, float t) {
        float uv[2];
        q.uvAt(s, t, uv);
        vertex(state.world, q.posAt(s, t), color, uv[0], uv[1]);
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // Two corners at the same angle would give a triangle without area.
        if (angles[i + 1] - angles[i] <= 0.f) continue;
        const int base = static_cast<int>(_vertices.size());
        emit(mid.x, mid.y);
        const auto a = rim(angles[i]);
        const auto b = rim(angles[i + 1]);
        emit(a.first, a.second);
        emit(b.first, b.second);
        _indices.insert(_indices.end(), {base, base + 1, base + 2});
    }
}

const ParticleLayer::Picture* SdlRenderer::layerPicture(ParticleSystemQuad* system) {
    const SDL_BlendMode mode = blendMode(system->getBlendFunc());
    Texture2D* texture = system->getTexture();
    // Null means that the particles go into an ordinary batch. `_softGlows` is set by beginPass()
    // when the frame is kept and SDL draws in software.
    if (!_softGlows || _passes.empty() || !_passes.back().frame || !texture ||
        (mode != SDL_BLENDMODE_ADD && mode != SDL_BLENDMODE_BLEND)) {
        return nullptr;
    }
    const std::string& path = texture->getPath();
    // A render target's pixels are the renderer's own, not a file's.
    if (_targetTextures.count(path)) return nullptr;
    auto found = _pictures.find(path);
    // A picture that can't be loaded stays in the map as an empty one, so the file isn't read
    // again for each system.
    if (found == _pictures.end()) found = _pictures.emplace(path, ParticleLayer::Picture::load(path)).first;
    return found->second.empty() ? nullptr : &found->second;
}

bool SdlRenderer::isSoftGlow(ParticleSystemQuad* system, const NodeState& state) const {
    const auto& quads = system->getQuads();
    float area = 0.f;
    for (const ParticleSystemQuad::Quad& p : quads) {
        const Vec2 a = state.world.apply(p.bottomLeft);
        const Vec2 b = state.world.apply(p.bottomRight);
        const Vec2 c = state.world.apply(p.topLeft);
        // The cross product of two edges, which also holds for turned particles: edges of 40 and
        // 40 at a right angle give 1,600. Overlapping particles are counted in full.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    // Particles of 32 x 32 pixels and more on average, together an eighth of the screen: a glow
    // that soft shows no coarser grain, and a quarter of its pixels are filled.
    const float screen = _designSize.width * _designSize.height;
    // On a screen of 1280 x 720 an eighth is 115,200, which takes 72 particles of 40 x 40; their
    // average of 1,600 is also above 1,024.
    return area >= 32.f * 32.f * static_cast<float>(quads.size()) && area >= screen / 8.f;
}

void SdlRenderer::drawParticles(ParticleSystemQuad* system, const NodeState& state) {
    const auto& quads = system->getQuads();
    if (quads.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    if (Texture2D* texture = system->getTexture()) sdlTexture = textureFor(texture);
    const ParticleLayer::Picture* picture = sdlTexture ? layerPicture(system) : nullptr;
    use(sdlTexture, system->getBlendFunc(), state);
    if (picture) {
        // A batch of its own: the layer holds one system.
        flush();
        // Set after the flush, so that the batch waiting from other nodes doesn't take on this
        // picture.
        _batchPicture = picture;
        _batchSoft = isSoftGlow(system, state);
    }
    const size_t first = _vertices.size();
    for (const ParticleSystemQuad::Quad& p : quads) {
        const Vec2 corners[4] = {p.bottomLeft, p.bottomRight, p.topLeft, p.topRight};
        const float uv[4][2] = {{p.left, p.bottom}, {p.right, p.bottom}, {p.left, p.top}, {p.right, p.top}};
        quad(state.world, corners, uv, {p.color.r, p.color.g, p.color.b, p.color.a});
    }
    if (!picture) return;
    if (_batchSoft) {
        // Only this system's vertices are halved, from `first` on. Half the width and half the
        // height make the quarter of the pixels that isSoftGlow() counts on.
        for (size_t i = first; i < _vertices.size(); ++i) {
            _vertices[i].position.x *= 0.5f;
            _vertices[i].position.y *= 0.5f;
        }
    }
    // The batch has to go out while the picture and the soft flag still describe it; cleared
    // earlier, they would be lost to it, and left set, they would pass to the next node.
    flush();
    _batchPicture = nullptr;
    _batchSoft = false;
}

void SdlRenderer::drawTriangles(Node* node, const TrianglesCommand& command) {
    if (_passes.empty() || _passes.back().skipped || !command.positions || command.vertexCount <= 0) return;
    const NodeState& state = stateOf(node);
    use(textureFor(command.texture), command.blendFunc, state);
    for (int i = 0; i < command.vertexCount; ++i) {
        // Positions and texture coordinates come as pairs of floats, and colours as four bytes for
        // each vertex.
        const Vec2 p(command.positions[2 * i], command.positions[2 * i + 1]);
        const float u = command.texCoords ? command.texCoords[2 * i] : 0.f;
        const float v = command.texCoords ? command.texCoords[2 * i + 1] : 0.f;
        // Opaque white leaves the texels as they are when the command brings no colours.
        SDL_Color color{255, 255, 255, 255};
        if (command.colors) {
            const uint8_t* c = command.colors + 4 * i;
            color = {c[0], c[1], c[2], c[3]};
        }
        // The indices simply count upwards, so three vertices in a row form a triangle and none
        // are shared.
        _indices.push_back(static_cast<int>(_vertices.size()));
        vertex(state.world, p, color, u, v);
    }
}

}  // namespace sdl
}  // namespace engine
