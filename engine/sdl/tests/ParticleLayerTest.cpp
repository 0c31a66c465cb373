// Particle quads filled in a layer and put on a surface, against SDL's software renderer drawing the
// same quads one by one on the same surface: the layer must leave the same picture.
#include "engine/sdl/ParticleLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine::sdl {
namespace {

constexpr int kWide = 48;
constexpr int kHigh = 40;

struct Particle {
    float x, y;       // centre, surface pixels (y down)
    float size;       // side
    float turn;       // degrees
    SDL_Color color;  // tint and opacity
    bool flipped = false;
};

// A 16 x 16 picture that shades smoothly from a warm centre to a clear rim, so that a texel more or
// less at an edge changes little.
std::vector<uint32_t> glowPixels() {
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float d = std::min(1.f, std::hypot(x - 7.5f, y - 7.5f) / 8.f);
            const auto a = static_cast<uint32_t>(255 * (1.f - d));
            pixels[y * 16 + x] = a << 24 | 255u << 16 | static_cast<uint32_t>(200 - 100 * d) << 8 | static_cast<uint32_t>(40 + 120 * d);
        }
    }
    return pixels;
}

void quadOf(const Particle& p, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const float c = std::cos(p.turn * static_cast<float>(M_PI) / 180.f) * p.size / 2;
    const float s = std::sin(p.turn * static_cast<float>(M_PI) / 180.f) * p.size / 2;
    const int base = static_cast<int>(vertices.size());
    const float l = p.flipped ? 1.f : 0.f;
    const float r = 1.f - l;
    // Bottom-left, bottom-right, top-left, top-right: y grows downwards on the surface.
    vertices.push_back({{p.x - c - s, p.y + c - s}, p.color, {l, 1.f}});
    vertices.push_back({{p.x + c - s, p.y + c + s}, p.color, {r, 1.f}});
    vertices.push_back({{p.x - c + s, p.y - c - s}, p.color, {l, 0.f}});
    vertices.push_back({{p.x + c + s, p.y - c + s}, p.color, {r, 0.f}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

class ParticleLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        const std::vector<uint32_t> pixels = glowPixels();
        picture = ParticleLayer::Picture::fromArgb(16, 16, pixels.data());
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), 16, 16, 32, 64,
                                                               SDL_PIXELFORMAT_ARGB8888);
        texture = SDL_CreateTextureFromSurface(renderer, image);
        SDL_FreeSurface(image);
        ASSERT_NE(texture, nullptr);
        layerTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWide, kHigh);
        ASSERT_NE(layerTexture, nullptr);
    }
    void TearDown() override {
        SDL_DestroyTexture(layerTexture);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    void clear(SDL_Color background) {
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<uint32_t> pixels() {
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out(kWide * kHigh);
        for (int y = 0; y < kHigh; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            std::copy_n(reinterpret_cast<const uint32_t*>(row), kWide, &out[y * kWide]);
        }
        return out;
    }

    // The particles drawn by SDL, each on the surface in turn.
    std::vector<uint32_t> drawnBySdl(SDL_Color background, const std::vector<Particle>& particles, SDL_BlendMode mode) {
        clear(background);
        SDL_SetTextureBlendMode(texture, mode);
        for (const Particle& p : particles) {
            std::vector<SDL_Vertex> vertices;
            std::vector<int> indices;
            quadOf(p, vertices, indices);
            SDL_RenderGeometry(renderer, texture, vertices.data(), 4, indices.data(), 6);
        }
        return pixels();
    }

    // The particles filled in the layer, whose rectangles are then copied onto the surface.
    std::vector<uint32_t> drawnByLayer(SDL_Color background, const std::vector<Particle>& particles, SDL_BlendMode mode) {
        return drawnBy(layer, background, particles, mode, false, nullptr);
    }
    // The same through `filler`, copied (within `clip`, null: everywhere) or, `straight`, blended
    // onto the surface by the layer itself.
    std::vector<uint32_t> drawnBy(ParticleLayer& filler, SDL_Color background, const std::vector<Particle>& particles,
                                  SDL_BlendMode mode, bool straight, const SDL_Rect* clip) {
        clear(background);
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        for (const Particle& p : particles) quadOf(p, vertices, indices);
        const std::vector<SDL_Rect>& rects = filler.fill(picture, mode, vertices.data(), indices.data(), indices.size());
        for (const SDL_Rect& rect : rects) {
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= kWide && rect.y + rect.h <= kHigh);
        }
        if (straight) {
            SDL_RenderFlush(renderer);
            filler.blendOnto(static_cast<uint32_t*>(surface->pixels), surface->pitch, clip);
        } else if (!rects.empty()) {
            const SDL_Rect& box = filler.box();
            SDL_UpdateTexture(layerTexture, &box, filler.pixels() + box.y * kWide + box.x, kWide * 4);
            SDL_SetTextureBlendMode(layerTexture, mode);
            SDL_RenderSetClipRect(renderer, clip);
            for (const SDL_Rect& rect : rects) SDL_RenderCopy(renderer, layerTexture, &rect, &rect);
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        return pixels();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* layerTexture = nullptr;
    ParticleLayer::Picture picture;
    ParticleLayer layer{kWide, kHigh};
};

int channel(uint32_t pixel, int k) { return static_cast<int>((pixel >> (8 * k)) & 0xff); }

TEST_F(ParticleLayerTest, TheLayerLeavesThePictureSdlLeavesDrawingEachParticle) {
    // Upright particles a texel to a pixel land on the same pixels and texels as SDL's, so the
    // layer's arithmetic must give SDL's picture pixel for pixel. Scaled or turned, SDL picks texels
    // its own ways (a stretched copy, two triangles): there the light is the same in sum and
    // covers the same pixels (SDL's triangles reach texels nearer the picture's bright centre, so
    // its turned particles come out up to a sixth brighter than an exact mapping).
    const SDL_Color dusk{40, 60, 110, 255};
    const SDL_Color white{255, 255, 255, 255};
    // Faint particles of four sizes heaped on each other, upright and turned.
    std::vector<Particle> heap;
    std::vector<Particle> turnedHeap;
    for (int i = 0; i < 4; ++i) {
        const Particle p{18.f + 1.5f * i, 22.f - i, 20.f + 2.f * i, 0.f,
                         {255, static_cast<uint8_t>(255 - 20 * i), 220, 50}};
        heap.push_back(p);
        turnedHeap.push_back(p);
        turnedHeap.back().turn = 10.f + 40.f * i;
    }
    struct Case {
        const char* name;
        SDL_BlendMode mode;
        SDL_Color background;
        std::vector<Particle> particles;
        bool upright;
    } cases[] = {
        {"a blended particle on whole pixels", SDL_BLENDMODE_BLEND, dusk, {{20.f, 20.f, 16.f, 0.f, white}}, true},
        {"a tinted, half-clear particle between pixels", SDL_BLENDMODE_BLEND, dusk,
         {{20.3f, 17.6f, 13.f, 0.f, {255, 120, 60, 128}}}, true},
        {"a flipped particle", SDL_BLENDMODE_BLEND, dusk, {{24.f, 20.f, 16.f, 0.f, {200, 255, 255, 200}, true}}, true},
        {"faint particles heaped on each other", SDL_BLENDMODE_BLEND, dusk,
         {{18.f, 18.f, 16.f, 0.f, {255, 255, 200, 40}},
          {22.5f, 20.f, 16.f, 0.f, {255, 200, 255, 40}},
          {20.f, 22.5f, 16.f, 0.f, {200, 255, 255, 40}},
          {21.f, 19.f, 16.f, 0.f, {255, 255, 255, 40}},
          {19.f, 21.f, 16.f, 0.f, {255, 240, 220, 40}}},
         true},
        {"a particle half off the surface", SDL_BLENDMODE_BLEND, dusk, {{2.f, 36.f, 16.f, 0.f, white}}, true},
        {"added light that saturates", SDL_BLENDMODE_ADD, {200, 200, 200, 255},
         {{20.f, 20.f, 16.f, 0.f, white}, {21.f, 20.f, 16.f, 0.f, white}, {20.f, 21.f, 16.f, 0.f, white}}, true},
        {"a particle scaled up", SDL_BLENDMODE_BLEND, dusk, {{24.f, 20.f, 28.f, 0.f, {200, 255, 255, 200}}}, false},
        {"particles of many sizes heaped on each other", SDL_BLENDMODE_BLEND, dusk, heap, false},
        {"a turned, flipped particle", SDL_BLENDMODE_BLEND, dusk, {{24.f, 20.f, 20.f, 30.f, {200, 255, 255, 200}, true}},
         false},
        {"turned particles heaped on each other", SDL_BLENDMODE_BLEND, dusk, turnedHeap, false},
        {"turned added light", SDL_BLENDMODE_ADD, dusk,
         {{20.f, 20.f, 18.f, 15.f, {255, 200, 100, 180}}, {26.f, 22.f, 18.f, 70.f, {100, 200, 255, 180}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> want = drawnBySdl(c.background, c.particles, c.mode);
        const std::vector<uint32_t> got = drawnByLayer(c.background, c.particles, c.mode);
        const uint32_t plain = want[0] & 0xffffffu;
        long litWant = 0;
        long litGot = 0;
        double sum = 0.;
        double lightWant = 0.;
        double lightGot = 0.;
        int worst = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            litWant += (want[i] & 0xffffffu) != plain ? 1 : 0;
            litGot += (got[i] & 0xffffffu) != plain ? 1 : 0;
            int most = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(channel(want[i], k) - channel(got[i], k));
                lightWant += std::abs(channel(want[i], k) - channel(plain, k));
                lightGot += std::abs(channel(got[i], k) - channel(plain, k));
                sum += d;
                most = std::max(most, d);
            }
            worst = std::max(worst, most);
        }
        EXPECT_GT(litWant, 40) << "the particles show";
        // Pixels on the rim may be filled by one and not by the other.
        EXPECT_NEAR(litGot, litWant, litWant / 8 + 4);
        EXPECT_NEAR(lightGot, lightWant, lightWant * (c.upright ? 0.03 : 0.18)) << "the same light in sum";
        if (c.upright) {
            EXPECT_LE(worst, 4);
            EXPECT_LE(sum / (3.0 * static_cast<double>(litWant)), 1.5);
        }
    }
}

TEST_F(ParticleLayerTest, PixelsAreFilledOnceByWhereTheirCentresLie) {
    // Two half-clear white quads side by side, sharing an edge at x = 20: a pixel filled twice would
    // be lighter, one left out would show the background.
    const std::vector<Particle> pair = {{14.f, 20.f, 12.f, 0.f, {255, 255, 255, 128}},
                                        {26.f, 20.f, 12.f, 0.f, {255, 255, 255, 128}}};
    std::vector<uint32_t> white(16 * 16, 0xffffffffu);
    picture = ParticleLayer::Picture::fromArgb(16, 16, white.data());
    const std::vector<uint32_t> got = drawnByLayer({0, 0, 0, 255}, pair, SDL_BLENDMODE_BLEND);
    // Centres from x + 0.5 = 8 to 31.5 and from y + 0.5 = 14 to 25.5: 24 x 12 pixels, all alike.
    long lit = 0;
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const uint32_t p = got[y * kWide + x] & 0xffffffu;
            if (p == 0) continue;
            ++lit;
            EXPECT_EQ(p, got[20 * kWide + 20] & 0xffffffu) << x << "," << y;
            EXPECT_TRUE(x >= 8 && x < 32 && y >= 14 && y < 26) << x << "," << y;
        }
    }
    EXPECT_EQ(lit, 24 * 12);
    EXPECT_NEAR(channel(got[20 * kWide + 20], 0), 128, 1);
}

TEST_F(ParticleLayerTest, OnlyTheRowsAndColumnsTheQuadsReachAreHandedOn) {
    struct Case {
        const char* name;
        std::vector<Particle> particles;
        bool shows;
    } cases[] = {
        {"two particles far apart", {{6.f, 6.f, 6.f, 0.f, {255, 255, 255, 255}}, {40.f, 34.f, 6.f, 0.f, {255, 255, 255, 255}}}, true},
        {"a particle beyond the layer", {{-20.f, 60.f, 8.f, 0.f, {255, 255, 255, 255}}}, false},
        {"a clear particle", {{20.f, 20.f, 8.f, 0.f, {255, 255, 255, 0}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        for (const Particle& p : c.particles) quadOf(p, vertices, indices);
        const std::vector<SDL_Rect>& rects =
            layer.fill(picture, SDL_BLENDMODE_BLEND, vertices.data(), indices.data(), indices.size());
        EXPECT_EQ(!rects.empty(), c.shows);
        long handed = 0;
        for (const SDL_Rect& r : rects) handed += static_cast<long>(r.w) * r.h;
        // Far apart, the two small particles are not handed on as one box over the layer.
        if (c.shows) {
            EXPECT_LT(handed, kWide * kHigh / 3);
        }
    }
}

TEST_F(ParticleLayerTest, ALayerFilledAtHalfTheSizeHandsOnEachPixelAsASquareOfFour) {
    ParticleLayer half(kWide, kHigh, 2);
    EXPECT_EQ(half.wide(), kWide);
    EXPECT_EQ(half.high(), kHigh);
    // A 16-pixel particle in filled pixels (centre 12, 10): 32 x 32 handed-on pixels from (4, 4).
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    quadOf({12.f, 10.f, 16.f, 0.f, {255, 255, 255, 255}}, vertices, indices);
    const std::vector<SDL_Rect>& rects =
        half.fill(picture, SDL_BLENDMODE_BLEND, vertices.data(), indices.data(), indices.size());
    ASSERT_FALSE(rects.empty());
    const uint32_t* out = half.pixels();
    long lit = 0;
    for (const SDL_Rect& r : rects) {
        EXPECT_TRUE(r.x % 2 == 0 && r.y % 2 == 0 && r.w % 2 == 0 && r.h % 2 == 0);
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint32_t p = out[y * kWide + x];
                EXPECT_EQ(p, out[(y & ~1) * kWide + (x & ~1)]) << x << "," << y;
                if (p >> 24) {
                    ++lit;
                    EXPECT_TRUE(x >= 8 && x < 40 && y >= 4 && y < 36) << x << "," << y;
                }
            }
        }
    }
    // The picture's clear rim leaves some of the square unlit.
    EXPECT_GT(lit, 32 * 32 / 2);
    EXPECT_EQ(lit % 4, 0);
}

// Put straight onto the surface, the layer's light leaves the picture that copying its straight-alpha
// pixels with SDL leaves, within a step or two of rounding, and nothing outside the clip.
TEST_F(ParticleLayerTest, LightPutStraightOntoTheSurfaceIsWhatACopyOfTheLayerLeaves) {
    const SDL_Color dusk{40, 60, 110, 255};
    const std::vector<Particle> heap = {{18.f, 18.f, 16.f, 0.f, {255, 255, 200, 90}},
                                        {22.5f, 20.f, 16.f, 20.f, {255, 200, 255, 160}},
                                        {20.f, 22.5f, 20.f, 0.f, {200, 255, 255, 255}},
                                        {30.f, 24.f, 12.f, 45.f, {255, 120, 60, 128}}};
    const SDL_Rect clip{10, 8, 17, 21};
    const struct {
        const char* name;
        SDL_BlendMode mode;
        int shrink;
        const SDL_Rect* clip;
    } cases[] = {
        {"blended", SDL_BLENDMODE_BLEND, 1, nullptr},
        {"added", SDL_BLENDMODE_ADD, 1, nullptr},
        {"blended at half the size", SDL_BLENDMODE_BLEND, 2, nullptr},
        {"added at half the size", SDL_BLENDMODE_ADD, 2, nullptr},
        {"blended within a clip", SDL_BLENDMODE_BLEND, 1, &clip},
        {"added at half the size within a clip", SDL_BLENDMODE_ADD, 2, &clip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleLayer filler(kWide, kHigh, c.shrink);
        const std::vector<uint32_t> copied = drawnBy(filler, dusk, heap, c.mode, false, c.clip);
        const std::vector<uint32_t> straight = drawnBy(filler, dusk, heap, c.mode, true, c.clip);
        const uint32_t plain = copied[0] & 0xffffffu;
        long lit = 0;
        int worst = 0;
        for (size_t i = 0; i < copied.size(); ++i) {
            lit += (copied[i] & 0xffffffu) != plain ? 1 : 0;
            for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(channel(copied[i], k) - channel(straight[i], k)));
            const int x = static_cast<int>(i) % kWide;
            const int y = static_cast<int>(i) / kWide;
            if (c.clip && !(x >= c.clip->x && x < c.clip->x + c.clip->w && y >= c.clip->y && y < c.clip->y + c.clip->h)) {
                EXPECT_EQ(straight[i] & 0xffffffu, plain) << x << "," << y;
            }
        }
        EXPECT_GT(lit, 20) << "the particles show";
        EXPECT_LE(worst, 2);
    }
}

}  // namespace
}  // namespace engine::sdl
