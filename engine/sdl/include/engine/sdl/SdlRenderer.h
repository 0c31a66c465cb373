#pragma once
// Draws the node walk with SDL2: every pass of a DrawRecorder (the director's frame, a render
// target's visitInto) is turned into textured triangles through SDL_RenderGeometry, batched while
// texture, blend mode and clip stay the same. The renderer's output is in design points (y up,
// origin bottom-left); the caller sets the SDL renderer's logical size to the design size.
//
// Images are loaded by their texture's path (SDL2_image); TrueType labels use SDL2_ttf, with
// DejaVu Sans standing in for a font file that cannot be found or opened.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/DrawBackend.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "engine/sdl/ParticleLayer.h"
#include "engine/sdl/QuadBlitter.h"

namespace engine {

class Label;
class LabelAtlas;
class LayerColor;
class ParticleSystemQuad;
class ProgressTimer;
class Scale9Sprite;
class Sprite;

namespace sdl {

class SdlRenderer : public DrawBackend {
public:
    // Not owned; it must outlive this object. `designSize` is the frame's size in points.
    SdlRenderer(SDL_Renderer* renderer, const Size& designSize);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Puts itself in (and takes itself out of) the recorders' back-end slot, and its measure of
    // text in the labels' line measurer slot, so that labels wrap and size as they are drawn.
    void install();
    void uninstall();

    // The colour a frame starts from (opaque black by default).
    void setClearColor(const SDL_Color& color) { _clearColor = color; }
    // Off: the director's frames are skipped (render targets are still drawn), for frames that
    // nobody will see.
    void setFramePassesEnabled(bool enabled) { _framePasses = enabled; }
    bool isFramePassesEnabled() const { return _framePasses; }
    // On (the default): where the output is at the design size, the start of a frame that is the
    // same as the last frame's comes from a picture of it rather than being drawn again.
    void setKeepFramesEnabled(bool enabled) { _keepFrames = enabled; }
    // The 32-bit ARGB surface a software renderer draws on at the design size, pixel for pixel (a
    // canvas's): particle layers then put their light straight onto it, in one pass over the pixels
    // they cover, instead of through a texture blended by SDL. Not owned; null (the default) for none.
    void setTargetSurface(SDL_Surface* surface) { _targetSurface = surface; }
    // Pixels the particle layers have covered since the last call (what a frame's effects cost).
    size_t takeLayerPixelCount() { return std::exchange(_layerPixels, size_t{0}); }
    SDL_Renderer* getRenderer() const { return _renderer; }

    // The SDL texture for an engine texture (a render target's, or its image file); null when the
    // file cannot be loaded (logged once per path).
    SDL_Texture* textureFor(Texture2D* texture);
    // Textures held: images loaded and render targets still in use.
    size_t getTextureCount() const { return _textures.size(); }

    // DrawBackend
    void beginPass(Node* root) override;
    void drawNode(Node* node) override;
    void drawTriangles(Node* node, const TrianglesCommand& command) override;
    void endPass(Node* root) override;
    void beginTarget(RenderTexture* target, const Color4F* clear) override;
    void endTarget(RenderTexture* target) override;

    // The width of a line as drawn: the face of the label's font file (or the stand-in) at its
    // size rounded to whole points; the labels' estimate when SDL_ttf has no face.
    float measureLine(const std::string& fontFile, float fontSize, const std::string& line);

    // The stand-in for fonts the game names that cannot be opened.
    static const char* fallbackFontPath();

private:
    struct NodeState {
        AffineTransform world;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
    };
    struct Pass {
        Node* root = nullptr;
        float width = 0.f;   // of the surface drawn on
        float height = 0.f;  // of the surface drawn on, for the y flip
        bool skipped = false;
        bool frame = false;  // the director's frame, not a render target's
    };
    struct TextLine {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    const NodeState& stateOf(Node* node);
    void drawSprite(Sprite* sprite, const NodeState& state);
    void drawScale9(Scale9Sprite* sprite, const NodeState& state);
    void drawLayerColor(LayerColor* layer, const NodeState& state);
    void drawLabelAtlas(LabelAtlas* atlas, const NodeState& state);
    void drawLabel(Label* label, const NodeState& state);
    void drawProgressTimer(ProgressTimer* timer, const NodeState& state);
    void drawParticles(ParticleSystemQuad* system, const NodeState& state);

    // A frame's drawing, kept until its end so that the part equal to the last frame's can come
    // from a picture of it (the board and background of a playing scene are drawn once, not every
    // frame). A point in it is a batch and a count of that batch's indices.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        size_t firstVertex = 0;
        size_t vertexCount = 0;
        size_t firstIndex = 0;
        size_t indexCount = 0;
        // A particle system filled by the processor into a layer (its picture's pixels) and put
        // on the frame in a few copies; a large soft glow at half the width and height (its
        // vertices are at that scale).
        const ParticleLayer::Picture* picture = nullptr;
        bool soft = false;
    };
    struct Point {
        size_t batch = 0;
        size_t index = 0;
    };
    struct FrameDrawing {
        SDL_Color clear{0, 0, 0, 255};
        std::vector<Batch> batches;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void reset();
    };
    // Whether this frame can be kept: drawn at the design size, into a renderer with targets.
    bool framesCanBeKept() const;
    // Where this frame first differs from the last one.
    Point firstChange() const;
    // Draws the kept frame's batches from `from` up to `to` (to.batch == batches.size() for the end).
    void issue(const FrameDrawing& frame, Point from, Point to);
    void issueFrame();
    // The last of the frame's batches whose copies cover the whole target surface (the map's pieces
    // under all else): nothing drawn before it shows. The batch count when there is none.
    size_t coveringBatch(const FrameDrawing& frame);
    // Draws what the frame has kept so far and draws the rest as it comes: for a frame that
    // draws into a render target or drops textures on its way.
    void stopKeeping();
    // A texture changed or went: no earlier picture can be trusted.
    void forgetKeptFrames();
    static bool before(const Point& a, const Point& b) {
        return a.batch < b.batch || (a.batch == b.batch && a.index < b.index);
    }

    // Batching: vertices in node space go through `world` and the y flip.
    void use(SDL_Texture* texture, const BlendFunc& blend, const NodeState& state);
    void vertex(const AffineTransform& world, const Vec2& point, const SDL_Color& color, float u, float v);
    void quad(const AffineTransform& world, const Vec2 corners[4], const float uv[4][2], const SDL_Color& color);
    void flush();
    void draw(const Batch& batch, const SDL_Vertex* vertices, const int* indices, size_t indexCount);
    // The mode a textured batch is drawn with: an opaque picture at full opacity replaces what is under it.
    SDL_BlendMode drawnMode(const Batch& batch, const SDL_Vertex* vertices, const int* indices, size_t indexCount) const;
    // The texels the processor copies a batch from, when it draws straight onto the target surface.
    const ParticleLayer::Picture* blittedTexels(const Batch& batch) const;
    void drawLayered(const Batch& batch, const SDL_Vertex* vertices, const int* indices, size_t indexCount);
    // The batch's rectangles put straight onto the target surface by the processor where that leaves
    // SDL's pixels (QuadBlitter), the rest handed to SDL in order.
    void drawBlitted(const Batch& batch, SDL_BlendMode mode, const ParticleLayer::Picture& picture,
                     const SDL_Vertex* vertices, const int* indices, size_t indexCount);
    // The picture a particle system is filled from in a layer: for added or blended light in a
    // frame that is kept, from an image file; null otherwise (SDL draws it).
    const ParticleLayer::Picture* layerPicture(ParticleSystemQuad* system);
    // Whether a particle system is drawn at a quarter of the area: large soft particles.
    bool isSoftGlow(ParticleSystemQuad* system, const NodeState& state) const;
    void clearWith(const SDL_Color& color);

    // The whole point size a label's font size is drawn at.
    static int pointSize(float fontSize);
    TTF_Font* fontFor(const std::string& file, int size);
    TextLine textLine(TTF_Font* font, const std::string& fontKey, const std::string& text);
    void dropTextLines();
    // Frees the pixels of render targets whose texture nobody else holds any more.
    void dropUnusedTargets();

    SDL_Renderer* _renderer;
    Size _designSize;
    SDL_Color _clearColor{0, 0, 0, 255};
    bool _framePasses = true;
    bool _keepFrames = true;
    bool _ttfStarted = false;

    std::vector<Pass> _passes;
    std::vector<RenderTexture*> _targets;
    std::unordered_map<const Node*, NodeState> _states;

    SDL_Texture* _batchTexture = nullptr;
    SDL_BlendMode _batchBlend = SDL_BLENDMODE_BLEND;
    bool _batchClipped = false;
    SDL_Rect _batchClip{0, 0, 0, 0};
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;

    bool _keeping = false;  // this frame's batches are kept, drawn at its end
    // This frame fills particles in layers, large glows at a quarter of the area: only on SDL's
    // software renderer, whose triangles are slow; a window's renderer draws them faster itself.
    bool _softGlows = false;
    bool _software = false;
    const ParticleLayer::Picture* _batchPicture = nullptr;
    bool _batchSoft = false;
    // The layers particles are filled in, at the design size and at half of it, and the texture
    // their pixels go through onto the frame (at the design size for both).
    std::unique_ptr<ParticleLayer> _layer;
    std::unique_ptr<ParticleLayer> _halfLayer;
    SDL_Texture* _layerTexture = nullptr;
    SDL_Surface* _targetSurface = nullptr;
    size_t _layerPixels = 0;
    // Pictures by image path, for the particle layers and the blitter; an empty one for a file that
    // cannot be read.
    std::unordered_map<std::string, ParticleLayer::Picture> _pictures;
    // The texels of each image texture, on a software renderer drawing a target surface.
    std::unordered_map<SDL_Texture*, const ParticleLayer::Picture*> _texels;
    QuadBlitter _blitter;
    SDL_Texture* _issueTarget = nullptr;  // where the frame's batches go: the frame or its picture
    FrameDrawing _frame;
    FrameDrawing _lastFrame;
    bool _lastFrameValid = false;
    // The picture of the last frames' common start, up to `_shotAt`.
    SDL_Texture* _shot = nullptr;
    bool _shotValid = false;
    Point _shotAt;
    int _longerStarts = 0;  // frames in a row whose common start went past the picture's
    // Drawn into or destroyed since the last frame: a batch that draws one differs from the last.
    std::vector<SDL_Texture*> _changedTextures;

    std::unordered_map<std::string, SDL_Texture*> _textures;
    // Images whose every pixel is opaque: blended at full opacity they replace what is under them.
    std::unordered_set<SDL_Texture*> _opaque;
    // The engine textures of render targets, held so that their pixels go when nobody else holds them.
    std::unordered_map<std::string, RefPtr<Texture2D>> _targetTextures;
    std::unordered_map<std::string, TTF_Font*> _fonts;
    std::unordered_map<std::string, TextLine> _lines;
};

}  // namespace sdl
}  // namespace engine
