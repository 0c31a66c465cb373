// Rectangles of a picture put onto a surface by the processor, against SDL's software renderer
// drawing the same quad on the same pixels: wherever the blitter takes a quad, the surface must be
// the same to the bit.
#include "engine/sdl/QuadBlitter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

constexpr int kWide = 48;
constexpr int kHigh = 40;
constexpr int kPictureWide = 20;
constexpr int kPictureHigh = 14;

struct Quad {
    float x, y, w, h;          // top-left corner and size, surface pixels (y down)
    float u0, v0, u1, v1;      // texture coordinates of the top-left and bottom-right corners
    SDL_Color color{255, 255, 255, 255};
    float turn = 0.f;          // the top edge's slope, pixels down per pixel across
    bool sharedEdge = true;    // the two triangles share their corners, as the renderer batches a quad
};

// Corners bottom-left, bottom-right, top-left, top-right and the six indices the renderer gives them.
void verticesOf(const Quad& q, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const float drop = q.turn * q.w;
    const SDL_Vertex bl{{q.x, q.y + q.h}, q.color, {q.u0, q.v1}};
    const SDL_Vertex br{{q.x + q.w, q.y + q.h + drop}, q.color, {q.u1, q.v1}};
    const SDL_Vertex tl{{q.x, q.y}, q.color, {q.u0, q.v0}};
    const SDL_Vertex tr{{q.x + q.w, q.y + drop}, q.color, {q.u1, q.v0}};
    if (q.sharedEdge) {
        vertices = {bl, br, tl, tr};
        indices = {0, 1, 2, 2, 1, 3};
    } else {
        vertices = {bl, br, tl, tl, br, tr};
        indices = {0, 1, 2, 3, 4, 5};
    }
}

class QuadBlitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        // Clear, opaque and partly clear texels, in the byte order an image file loads in; clear
        // margins (two clear rows, clear left columns on every other row) as a button's picture has.
        std::mt19937 dice(5);
        std::vector<uint32_t> argb(kPictureWide * kPictureHigh);
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint32_t kind = dice() % 4;
            uint32_t alpha = kind == 0 ? 0u : kind == 1 ? 255u : dice() % 256;
            const size_t x = i % kPictureWide;
            const size_t y = i / kPictureWide;
            if (y < 2 || (y % 2 == 0 && x < 5) || (y % 3 == 0 && x + 3 >= kPictureWide)) alpha = 0;
            argb[i] = alpha << 24 | (dice() & 0xffffffu);
        }
        picture = ParticleLayer::Picture::fromArgb(kPictureWide, kPictureHigh, argb.data());
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kPictureWide, kPictureHigh, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(image, nullptr);
        for (int y = 0; y < kPictureHigh; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
            for (int x = 0; x < kPictureWide; ++x) {
                const uint32_t p = argb[y * kPictureWide + x];
                row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
        texture = SDL_CreateTextureFromSurface(renderer, image);
        SDL_FreeSurface(image);
        ASSERT_NE(texture, nullptr);
        background.resize(kWide * kHigh);
        for (uint32_t& p : background) p = dice();
    }
    void TearDown() override {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    void paintBackground() {
        SDL_RenderFlush(renderer);
        for (int y = 0; y < kHigh; ++y) {
            std::copy_n(&background[y * kWide], kWide,
                        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch));
        }
    }
    std::vector<uint32_t> pixels() {
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out(kWide * kHigh);
        for (int y = 0; y < kHigh; ++y) {
            std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch),
                        kWide, &out[y * kWide]);
        }
        return out;
    }
    QuadBlitter::Target target() const {
        return {static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
    }

    std::vector<uint32_t> drawnBySdl(const Quad& q, SDL_BlendMode mode, const SDL_Rect* clip) {
        paintBackground();
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        verticesOf(q, vertices, indices);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_RenderSetClipRect(renderer, clip);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(), 6);
        SDL_RenderSetClipRect(renderer, nullptr);
        return pixels();
    }
    // Null when the blitter leaves the quad to SDL.
    std::optional<std::vector<uint32_t>> drawnByBlitter(const Quad& q, SDL_BlendMode mode, const SDL_Rect* clip) {
        paintBackground();
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        verticesOf(q, vertices, indices);
        QuadBlitter::Placed placed;
        if (!QuadBlitter::place(picture, mode, vertices.data(), indices.data(), clip, target(), placed)) return std::nullopt;
        blitter.draw(picture, mode, placed, target());
        return pixels();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ParticleLayer::Picture picture;
    std::vector<uint32_t> background;
    QuadBlitter blitter;
};

long differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    long count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

struct Case {
    const char* name;
    Quad quad;
    SDL_BlendMode mode;
    std::optional<SDL_Rect> clip;
    bool taken;  // the blitter draws it (else SDL must)
};

TEST_F(QuadBlitterTest, EveryRectangleItTakesLeavesSdlsPixelsAndTheRestAreLeftToSdl) {
    const SDL_Color warm{230, 150, 70, 255};
    const SDL_Color faded{255, 255, 255, 120};
    const Case cases[] = {
        {"a copy at its size on whole pixels", {4, 3, 20, 14, 0, 0, 1, 1}, SDL_BLENDMODE_NONE, {}, true},
        {"added light at its size", {4.5f, 3.5f, 20, 14, 0, 0, 1, 1}, SDL_BLENDMODE_ADD, {}, true},
        {"a part of the picture shrunk at a fractional place", {7.6f, 2.3f, 9.7f, 11.2f, 0.12f, 0.2f, 0.83f, 0.97f}, SDL_BLENDMODE_BLEND, {}, true},
        {"a picture grown and tinted", {1.2f, 0.8f, 44.9f, 37.4f, 0, 0, 1, 1, warm}, SDL_BLENDMODE_BLEND, {}, true},
        {"a faded picture", {3.5f, 5.5f, 30.1f, 21.7f, 0.05f, 0, 0.9f, 1, faded}, SDL_BLENDMODE_BLEND, {}, true},
        {"an opaque copy stretched", {0.4f, 0.9f, 47.3f, 38.8f, 0, 0, 1, 1}, SDL_BLENDMODE_NONE, {}, true},
        {"a tinted copy", {5, 6, 13.3f, 9.9f, 0.3f, 0.1f, 0.7f, 0.6f, warm}, SDL_BLENDMODE_NONE, {}, true},
        {"added light, faded", {2.7f, 1.1f, 25.5f, 30.3f, 0, 0, 1, 1, {255, 200, 120, 140}}, SDL_BLENDMODE_ADD, {}, true},
        {"a copy over the surface's edges", {-7.3f, 30.6f, 41.2f, 19.9f, 0, 0, 1, 1}, SDL_BLENDMODE_NONE, {}, true},
        {"added light over the edges", {-5.5f, -4.1f, 50.2f, 30.9f, 0.1f, 0, 1, 1, faded}, SDL_BLENDMODE_ADD, {}, true},
        {"a copy within a clip that holds the surface", {-2.2f, 3.3f, 40.1f, 30.4f, 0, 0, 1, 1}, SDL_BLENDMODE_NONE, SDL_Rect{0, 0, kWide, kHigh}, true},
        {"a blend within the clip", {10.2f, 8.4f, 12.5f, 10.6f, 0, 0, 1, 1}, SDL_BLENDMODE_BLEND, SDL_Rect{10, 8, 14, 13}, true},
        {"a blend at its texels' size is SDL's", {4, 3, 20, 14, 0, 0, 1, 1}, SDL_BLENDMODE_BLEND, {}, false},
        {"a blend over the surface's edge is SDL's", {-3.3f, 4, 21, 15, 0, 0, 1, 1}, SDL_BLENDMODE_BLEND, {}, false},
        {"a copy cut by the clip is SDL's", {2.2f, 3.3f, 40.1f, 30.4f, 0, 0, 1, 1}, SDL_BLENDMODE_NONE, SDL_Rect{9, 7, 20, 18}, false},
        {"a blend cut by the clip is SDL's", {4, 3, 22, 15, 0, 0, 1, 1}, SDL_BLENDMODE_BLEND, SDL_Rect{6, 3, 30, 30}, false},
        {"a flipped picture is SDL's", {4, 3, 20, 14, 1, 0, 0, 1}, SDL_BLENDMODE_BLEND, {}, false},
        {"a turned quad is SDL's", {4, 3, 20, 14, 0, 0, 1, 1, {255, 255, 255, 255}, 0.3f}, SDL_BLENDMODE_NONE, {}, false},
        {"triangles without a shared edge are SDL's", {4, 3, 20, 14, 0, 0, 1, 1, {255, 255, 255, 255}, 0.f, false}, SDL_BLENDMODE_NONE, {}, false},
        {"a multiplied picture is SDL's", {4, 3, 20, 14, 0, 0, 1, 1}, SDL_BLENDMODE_MOD, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_Rect* clip = c.clip ? &*c.clip : nullptr;
        const std::optional<std::vector<uint32_t>> ours = drawnByBlitter(c.quad, c.mode, clip);
        EXPECT_EQ(ours.has_value(), c.taken);
        if (!ours) continue;
        const std::vector<uint32_t> sdl = drawnBySdl(c.quad, c.mode, clip);
        EXPECT_NE(differing(sdl, background), 0) << "SDL drew nothing: the case shows nothing";
        EXPECT_EQ(differing(*ours, sdl), 0);
    }
}

// Rectangles anywhere, of any size and part of the picture, in each mode: a rounding of a place, a
// texel or a step that differs from SDL's shows in some of them.
TEST_F(QuadBlitterTest, RectanglesOfAnySizeAndPlaceLeaveSdlsPixels) {
    std::mt19937 dice(11);
    std::uniform_real_distribution<float> place(-12.f, 44.f), size(1.f, 60.f), coordinate(0.f, 1.f);
    const SDL_BlendMode modes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    int taken = 0;
    for (int k = 0; k < 600; ++k) {
        Quad q{place(dice), place(dice), size(dice), size(dice), 0, 0, 0, 0};
        q.u0 = coordinate(dice) * 0.6f;
        q.v0 = coordinate(dice) * 0.6f;
        q.u1 = q.u0 + 0.05f + coordinate(dice) * 0.35f;
        q.v1 = q.v0 + 0.05f + coordinate(dice) * 0.35f;
        if (k % 2 == 1) q.color = {static_cast<Uint8>(dice()), static_cast<Uint8>(dice()), static_cast<Uint8>(dice()), static_cast<Uint8>(dice())};
        const SDL_BlendMode mode = modes[k % 3];
        const std::optional<std::vector<uint32_t>> ours = drawnByBlitter(q, mode, nullptr);
        if (!ours) continue;
        ++taken;
        ASSERT_EQ(differing(*ours, drawnBySdl(q, mode, nullptr)), 0)
            << "case " << k << ": " << q.x << ", " << q.y << " size " << q.w << " x " << q.h << " mode " << mode;
    }
    EXPECT_GT(taken, 300);
}

// Copies drawn again and again as a scrolled map draws its pieces: each scaled copy kept after its
// second draw must land where SDL puts it, wherever it moves, whatever its tint, with other copies and
// more copies than are kept drawn in between.
TEST_F(QuadBlitterTest, ScaledCopiesDrawnAgainAsTheyScrollLeaveSdlsPixels) {
    const SDL_Color warm{230, 150, 70, 255};
    const Quad pieces[] = {
        {0, 0, 48, 29.6f, 0.1f, 0, 0.95f, 1},           // shrunk, as wide as the surface
        {-3.6f, 0, 55.5f, 50.2f, 0, 0, 1, 1},          // grown, over the edges
        {-3.6f, 0, 55.5f, 50.2f, 0, 0, 1, 1, warm},    // the same, tinted
        {5.2f, 0, 17.9f, 23.1f, 0, 0.2f, 0.6f, 0.9f},  // a part
        {0, 0, 33.3f, 61.7f, 0.25f, 0, 1, 0.75f},      // one piece more than are kept
    };
    int taken = 0;
    for (int step = 0; step < 12; ++step) {
        for (size_t i = 0; i < std::size(pieces); ++i) {
            // The second half draws only the first two pieces: the kept copies of the others go stale.
            if (step >= 6 && i >= 2) continue;
            Quad q = pieces[i];
            // Up over the top edge, then back down.
            q.y = 12.4f - 7.3f * static_cast<float>(step < 6 ? step : 11 - step) + 3.1f * static_cast<float>(i);
            q.x += step % 3 == 2 ? 1.5f : 0.f;
            SCOPED_TRACE(::testing::Message() << "step " << step << ", piece " << i);
            const std::optional<std::vector<uint32_t>> ours = drawnByBlitter(q, SDL_BLENDMODE_NONE, nullptr);
            ASSERT_TRUE(ours.has_value());
            ++taken;
            const std::vector<uint32_t> sdl = drawnBySdl(q, SDL_BLENDMODE_NONE, nullptr);
            ASSERT_NE(differing(sdl, background), 0);
            ASSERT_EQ(differing(*ours, sdl), 0);
        }
    }
    EXPECT_EQ(taken, 6 * 5 + 6 * 2);
}

}  // namespace
}  // namespace engine::sdl
