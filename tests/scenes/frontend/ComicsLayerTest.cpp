/*
 * Plays the comic in a running scene and checks what ends it: a quick second tap, the skip button
 * or the last panel. Each leads through a fade to the next scene, or to the level map when none
 * was given. The tests move time in two ways: the runner plays frames, while the virtual clock can
 * be shifted alone to set the gap between taps. Layout checks set the screen size before the comic
 * is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FrontendTest.h"
#include "app/SharedMembers.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "scenes/frontend/ComicsLayer.h"
#include "scenes/frontend/LevelsMapLayer.h"

namespace {

class ComicsLayerTest : public FrontendTest {
protected:
    // Shows a comic leading to `next` (none: the comic's own choice) and returns its layer.
    ComicsLayer* showComic(engine::Scene* next) {
        comicScene = ComicsLayer::createScene(next);
        comicScene->setScene();
        // The first comic of a test may find no scene running; later ones, as in the loops over
        // cases, replace the one before. The returned layer belongs to the scene, which
        // `comicScene` keeps alive until the next call.
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(comicScene.get());
        } else {
            director->runWithScene(comicScene.get());
        }
        runner.step(2);
        return static_cast<ComicsLayer*>(comicScene->getChildren().front());
    }
    // Counts over the whole event log, so a test can tell one stop from a repeated one.
    static int musicStops() {
        const auto events = engine::AudioEngine::getInstance()->events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const engine::AudioEvent& e) {
            return e.kind == engine::AudioEvent::Kind::StopMusic;
        }));
    }
    // Moves the time of day by `offset` microseconds from the fixture's start (the frames run so
    // far still count on top).
    static void clockAt(long long offset) {
        // The start is 1000 seconds, so an offset of -1 gives 999999999 microseconds in total: 999
        // seconds and 999999 microseconds.
        const long long total = 1000LL * 1000000LL + offset;
        long long seconds = total / 1000000LL;
        long long micros = total % 1000000LL;
        // Division rounds toward zero, so a total below zero leaves a negative remainder;
        // borrowing a second keeps the microseconds between 0 and 999999.
        if (micros < 0) {
            micros += 1000000LL;
            --seconds;
        }
        engine::Clock::setVirtualStart(engine::TimeOfDay{static_cast<long>(seconds), static_cast<long>(micros)});
    }
    bool shows(engine::Scene* scene) const { return engine::Director::getInstance()->getRunningScene() == scene; }

    engine::RefPtr<engine::Scene> comicScene;
};

TEST_F(ComicsLayerTest, ASecondTapEndsTheComicOnlyWithinAThirdOfASecond) {
    struct Case {
        long long gap;  // microseconds from the first tap to the second
        bool ends;
    };
    // A third of a second is 333333.3 microseconds, so 333333 is the last whole gap that ends the
    // comic. A gap of -1, a clock set back between the taps, must not pass as a quick one.
    const Case cases[] = {{0, true}, {333333, true}, {333334, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        clockAt(0);
        // Each case needs a fresh comic, since a tap remembered from the case before would pair
        // with this one's first.
        ComicsLayer* comic = showComic(engine::Scene::create());
        // The handler is called directly, so no frame runs between the two taps and nothing but
        // the clock shift sets their gap.
        comic->onTouchesEnded({}, nullptr);
        EXPECT_FALSE(comic->isEnded());
        // The same frame, the clock moved by the gap alone.
        clockAt(c.gap);
        comic->onTouchesEnded({}, nullptr);
        EXPECT_EQ(comic->isEnded(), c.ends);
    }
}

TEST_F(ComicsLayerTest, TwoTapsEndTheComicOnceAndLaterTriggersChangeNothing) {
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    ComicsLayer* comic = showComic(next.get());
    const engine::Vec2 middle(360, 640);
    runner.tap(middle);
    // Just inside the limit of a third of a second, this time with real frames between the taps.
    runner.advance(0.3f);
    EXPECT_FALSE(comic->isEnded());
    runner.tap(middle);
    runner.step(2);
    ASSERT_TRUE(comic->isEnded());
    EXPECT_TRUE(comic->getArmature()->getAnimation()->isPaused());
    // During the fade: a third tap, "Skip", and the last panel's start all come too late.
    runner.tap(middle);
    comic->comicsEnded();
    comic->comicsCallbackHandler(comic->getArmature(), engine::MovementEventType::Start, "Bad_Boy_Teddy_Running");
    runner.advance(0.5f);
    // Half a second later the fade is still running, so a late trigger that cut it short would
    // show here.
    EXPECT_FALSE(shows(next.get()));
    runner.advance(1.f);
    EXPECT_TRUE(shows(next.get()));
    // One stop and a single scene on the stack show that the ending ran once and replaced the
    // comic instead of pushing a scene over it.
    EXPECT_EQ(musicStops(), 1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(ComicsLayerTest, SkipEndsTheComicAndTheFadeLeadsToTheNextScene) {
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    ComicsLayer* comic = showComic(next.get());
    runner.advance(1.f);
    runner.tap(centreOf(comic->getSkipItem()));
    runner.step(2);
    EXPECT_TRUE(comic->isEnded());
    runner.advance(0.6f);
    // Checked midway: the cover is already well on its way to opaque, while the comic is still the
    // running scene.
    EXPECT_GT(comic->getFadeLayer()->getOpacity(), 100);
    EXPECT_FALSE(shows(next.get()));
    runner.advance(1.f);
    EXPECT_TRUE(shows(next.get()));
}

TEST_F(ComicsLayerTest, TheLastPanelsStartEndsTheComicSixPointOneSecondsLater) {
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    ComicsLayer* comic = showComic(next.get());
    engine::ArmatureAnimation* animation = comic->getArmature()->getAnimation();
    // The panel is reached by playing the animation itself, with 40 seconds as the limit, so the
    // wait is measured from its real start.
    ASSERT_TRUE(runner.runUntil([&] { return animation->getCurrentMovementID() == "Bad_Boy_Teddy_Running"; }, 40.f));
    EXPECT_FALSE(comic->isEnded());
    // The checks at 6.0 and 6.2 seconds bracket the 6.1 second delay, leaving a tenth of a second
    // on either side for frame steps.
    runner.advance(6.f);
    EXPECT_FALSE(comic->isEnded());
    runner.advance(0.2f);
    EXPECT_TRUE(comic->isEnded());
    runner.advance(1.5f);
    EXPECT_TRUE(shows(next.get()));
}

TEST_F(ComicsLayerTest, TheProgressBarIsTallerOnWideScreensAndFillsIn31Seconds) {
    for (float width : {720.f, 800.f}) {
        SCOPED_TRACE(width);
        engine::Director::getInstance()->setVisibleRect(engine::Vec2(0, 0), engine::Size(width, 1280));
        ComicsLayer* comic = showComic(engine::Scene::create());
        engine::LayerColor* bar = comic->getProgressBar();
        EXPECT_FLOAT_EQ(bar->getContentSize().height, width >= 800.f ? 12.f : 6.f);
        // The bar starts one full width to the left and slides in. Some frames have already run,
        // so a small drift is allowed: 7.2 at a width of 720.
        EXPECT_NEAR(bar->getPositionX(), -width, width / 100.f);
        // Half of the 31 seconds: at a width of 720 the bar should stand near -360, give or take
        // 14.4.
        runner.advance(15.5f);
        EXPECT_NEAR(bar->getPositionX(), -width / 2.f, width / 50.f);
        // This makes 31.5 seconds in all, past the end of the slide, so the position must be
        // exactly 0 and not beyond it.
        runner.advance(16.f);
        EXPECT_FLOAT_EQ(bar->getPositionX(), 0.f);
    }
}

TEST_F(ComicsLayerTest, TheComicsBoxCoversTheScreenAroundItsCentreOnTallAndWideScreens) {
    // The panels are laid out round the armature's origin in a 614 x 970 box; a screen of another shape
    // crops the box on both sides alike, never on one side only.
    for (engine::Size screen : {engine::Size(720, 1280), engine::Size(1080, 1920), engine::Size(768, 1024),
                                engine::Size(614, 970)}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        engine::Director::getInstance()->setVisibleRect(engine::Vec2(0, 0), screen);
        engine::Armature* armature = showComic(engine::Scene::create())->getArmature();
        ASSERT_TRUE(armature);
        const engine::Vec2 centre = armature->convertToWorldSpace(engine::Vec2(0, 0));
        EXPECT_NEAR(centre.x, screen.width / 2.f, 0.5f);
        EXPECT_NEAR(centre.y, screen.height / 2.f, 0.5f);
        // Opposite corners of the box, half of 614 by 970 each way from the origin. On 720 x 1280
        // the height decides the scale, 1280 / 970 or about 1.32, so the left edge lands near -45
        // and the bottom at 0. On 768 x 1024 the width decides, about 1.25, and the bottom lands
        // near -95.
        const engine::Vec2 low = armature->convertToWorldSpace(engine::Vec2(-307, -485));
        const engine::Vec2 high = armature->convertToWorldSpace(engine::Vec2(307, 485));
        EXPECT_LE(low.x, 0.5f);
        EXPECT_LE(low.y, 0.5f);
        EXPECT_GE(high.x, screen.width - 0.5f);
        EXPECT_GE(high.y, screen.height - 0.5f);
        // Covering, not zoomed past it: one pair of sides meets the screen's edges.
        EXPECT_TRUE(std::abs(low.x) < 0.5f || std::abs(low.y) < 0.5f);
    }
}

TEST_F(ComicsLayerTest, WithoutANextSceneTheComicEndsOnTheLevelMap) {
    // Set before the comic is shown, so that the setting holds for its whole run.
    SharedMembers::getInstance()->SetIfMusic(false);
    ComicsLayer* comic = showComic(nullptr);
    comic->comicsEnded();
    // Long enough for the fade to finish and the map scene to take over.
    runner.advance(2.f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running);
    ASSERT_FALSE(running->getChildren().empty());
    auto* map = dynamic_cast<LevelsMapLayer*>(running->getChildren().front());
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isSceneBuilt());
    // The music setting off: the comic leaves the music alone.
    EXPECT_EQ(musicStops(), 0);
}

}  // namespace
