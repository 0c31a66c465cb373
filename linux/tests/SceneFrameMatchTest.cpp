// The drawn frame of a busy playing scene (the largest board of 1-256, every particle effect of the
// scene, the boost shots' pictures) against a picture kept from an earlier renderer (FrameMatch).
//
// BUBBLES_WRITE_FRAME=path writes the frame drawn to that file, to keep a new reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "FrameMatch.h"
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
    const FrameMatch match = FrameMatch::of(*canvas, kReference);
    ASSERT_TRUE(match.loaded) << kReference << " is not a picture of the canvas's size";
    RecordProperty("wide_pixels", static_cast<int>(match.wide));
    RecordProperty("worst", match.worst);
    EXPECT_LE(match.wide, match.pixels / 200) << "more than 0.5 % of the pixels are far off (worst " << match.worst << ")";
    EXPECT_LE(match.mean, 1.5) << "the frame as a whole has drifted (worst " << match.worst << ", " << match.wide
                               << " far off)";
}

}  // namespace
