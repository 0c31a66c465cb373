// The drawn frame of a busy playing scene (the largest board of 1-256, every particle effect of the
// scene, the boost shots' pictures) against a picture kept from an earlier renderer: a faster
// drawing path must show the same frame. Edges may move by a pixel where a quad is filled another
// way, so a few pixels may differ widely; the rest stay within a few levels of each channel.
//
// BUBBLES_WRITE_FRAME=path writes the frame drawn to that file, to keep a new reference.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "PackSceneTest.h"
#include "board/Ball.h"
#include "board/Boost.h"
#include "scenes/level/BoostShotPictures.h"
#include "board/ArcadeBubblesMode.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"

namespace {

constexpr const char* kReference = BUBBLES_SOURCE_DIR "/linux/tests/pictures/busy-playing-frame.png";

class SceneFrameMatchTest : public PackSceneTest {
protected:
    void TearDown() override {
        running.clear();
        PackSceneTest::TearDown();
    }

    // The scene a few frames into every effect, drawn once at the end.
    void drawBusyFrame() {
        canvas->renderer().setFramePassesEnabled(false);
        open(32, 3);
        ASSERT_TRUE(waitForInput());
        const engine::Vec2 at = scene->GetCannonPosition() + engine::Vec2(0.f, 300.f);
        for (const auto& [name, entry] : scene->GetParticleRegistry()) {
            running[name] = dynamic_cast<engine::ParticleSystem*>(scene->RunParticles(name, at, false, 0));
        }
        if (Boost* fireballs = scene->GetBoostCounter(BoostFireball)) fireballs->SetCount(1);
        scene->GetArcadeMode()->setFireBall(false);
        scene->GetBoostPictures().FireballFlies(scene->GetNextBall()->GetSprite());
        const auto& bubbles = scene->GetBubbles();
        ASSERT_FALSE(bubbles.empty());
        running["bomb sparks"] = scene->GetBoostPictures().BombLanded(bubbles.begin()->second.begin()->second->GetSprite());
        for (int frame = 0; frame < 10; ++frame) runner.step();
        // Three frames drawn: the last of them starts from the picture of what has stayed the same.
        canvas->renderer().setFramePassesEnabled(true);
        for (int frame = 0; frame < 3; ++frame) runner.step();
    }

    std::map<std::string, engine::RefPtr<engine::ParticleSystem>> running;
};

TEST_F(SceneFrameMatchTest, BusyPlayingFrameMatchesTheKeptPicture) {
    drawBusyFrame();
    if (const char* out = std::getenv("BUBBLES_WRITE_FRAME")) {
        ASSERT_TRUE(canvas->savePng(out));
        GTEST_SKIP() << "wrote " << out;
    }
    SDL_Surface* loaded = IMG_Load(kReference);
    ASSERT_NE(loaded, nullptr) << kReference << ": " << IMG_GetError();
    SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->w, canvas->width());
    ASSERT_EQ(reference->h, canvas->height());

    long wide = 0;    // pixels off by more than kNear in some channel
    double sum = 0.;  // of every channel's difference
    int worst = 0;
    constexpr int kNear = 24;
    for (int y = 0; y < reference->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(reference->pixels) + y * reference->pitch;
        for (int x = 0; x < reference->w; ++x) {
            uint32_t value = 0;
            SDL_memcpy(&value, row + 4 * x, 4);
            SDL_Color want{0, 0, 0, 255};
            SDL_GetRGB(value, reference->format, &want.r, &want.g, &want.b);
            const SDL_Color got = canvas->pixel(x, y);
            const int d[3] = {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)};
            const int most = std::max(d[0], std::max(d[1], d[2]));
            worst = std::max(worst, most);
            sum += d[0] + d[1] + d[2];
            if (most > kNear) ++wide;
        }
    }
    const long pixels = static_cast<long>(reference->w) * reference->h;
    SDL_FreeSurface(reference);
    const double mean = sum / (3.0 * static_cast<double>(pixels));
    RecordProperty("wide_pixels", static_cast<int>(wide));
    RecordProperty("worst", worst);
    EXPECT_LE(wide, pixels / 200) << "more than 0.5 % of the pixels are far off (worst " << worst << ")";
    EXPECT_LE(mean, 1.5) << "the frame as a whole has drifted (worst " << worst << ", " << wide << " far off)";
}

}  // namespace
