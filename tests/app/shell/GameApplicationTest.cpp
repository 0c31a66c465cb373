/*
 * Drives the application's life cycle through the headless runner and checks what it leaves in the
 * shared singletons, the store, the audio event list and the running scene. A launch only queues
 * the splash; the following step makes it the running scene, and several tests depend on which
 * side of that step they are. Time is the director's, advanced by the runner, so durations can be
 * checked to the frame. The tests of the background and the return send the application away and
 * back and read the recorded audio events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameTest.h"
#include "LogCapture.h"
#include "app/FBUserDefault.h"
#include "app/SharedMembers.h"
#include "app/shell/GameApplication.h"
#include "app/shell/SplashScene.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "engine/UserDefault.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"

using engine::AudioEvent;

namespace {

// Adds to the game fixture the application under test and short questions about the running scene
// and the recorded sound.
class GameApplicationTest : public GameTest {
protected:
    // Tells whether the running scene's first child is a T. No running scene, or one without
    // children, counts as no, so it can be polled while scenes change.
    template <typename T>
    bool firstChildIs() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() && dynamic_cast<T*>(scene->getChildren().front());
    }
    // Looks through everything recorded since the list was last cleared, so a test that asks twice
    // must clear the events between.
    bool audioEvent(AudioEvent::Kind kind) const {
        for (const AudioEvent& e : engine::AudioEngine::getInstance()->events()) {
            if (e.kind == kind) return true;
        }
        return false;
    }
    // Puts the map into a bare scene. The replacement takes effect on the next step, hence the
    // step at the end.
    void showMap() {
        engine::Scene* map = engine::Scene::create();
        map->addChild(LevelsMapLayer::create());
        engine::Director::getInstance()->replaceScene(map);
        runner.step();
    }
    SharedMembers* shared() { return SharedMembers::getInstance(); }
    GameApplication app;
};

TEST_F(GameApplicationTest, LaunchWithoutAStoredUserStaysAnonymousAndShowsTheSplash) {
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(FBUserDefault::getInstance()->getUserKey("coins"), "coins");
    // The default of -1 differs from the expected 30, so this passes only if the launch really
    // stored the coins.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("coins", -1), 30);
    EXPECT_TRUE(shared()->m_justLaunched);
    EXPECT_EQ(shared()->m_lastStarsCount, -1);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchResolutionsOrder(),
              std::vector<std::string>{"resources-high"});
    runner.step();
    EXPECT_TRUE(firstChildIs<SplashScene>());
}

TEST_F(GameApplicationTest, LaunchRestoresTheLastLoggedUser) {
    // Stored before the launch, because the launch reads it to choose the user whose prefix the
    // keys get: "coins" becomes "42_coins".
    engine::UserDefault::getInstance()->setStringForKey("last_logged_user", "42");
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(FBUserDefault::getInstance()->getUserKey("coins"), "42_coins");
}

TEST_F(GameApplicationTest, LaunchOnADamagedStoreSaysWhatWasRecovered) {
    const struct Case {
        const char* what;
        bool keepCopy;  // the last good copy of a store of two values beside the damaged file
        const char* told;
    } cases[] = {
        {"garbage, no copy", false, "0 values recovered, 0 restored from its last good copy"},
        {"garbage beside the copy", true, "0 values recovered, 2 restored from its last good copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own store and an application that has not launched, so the fixture
        // is run by hand here; the framework's own TearDown then closes the last case.
        TearDown();
        SetUp();
        engine::UserDefault::getInstance()->setIntegerForKey("level_reached", 7);
        engine::UserDefault::getInstance()->setIntegerForKey("coins", 55);
        // Lets go of the open store before its file is overwritten, so that the next use has to
        // open the damaged one from disk.
        engine::UserDefault::resetInstance();
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/UserDefault.sqlite";
        if (!c.keepCopy) std::filesystem::remove(path + ".backup");
        // Overwrites the file with bytes that hold no database at all, so nothing can be recovered
        // from it and any value that returns comes from the copy. The temporary stream is closed
        // at the end of the statement, before the launch.
        std::ofstream(path, std::ios::binary) << std::string(4096, '#');
        // Capturing starts before the launch, since the message is written during it.
        engine::testing::LogCapture log;
        ASSERT_TRUE(runner.launch());
        EXPECT_TRUE(log.contains(std::string("saved progress was damaged: ") + c.told + ", the damaged file kept as '" +
                                 path + ".damaged'"));
        EXPECT_TRUE(engine::UserDefault::getInstance()->isPersistent());
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level_reached", 0), c.keepCopy ? 7 : 0);
    }
}

TEST_F(GameApplicationTest, SplashShowsOneSecondThenFadesToLoadingInAThirdOfASecond) {
    runner.launch();
    runner.step();  // the splash enters
    const double shownAt = engine::Director::getInstance()->getTotalTime();
    ASSERT_TRUE(runner.runUntil(
        [] { return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene()); },
        2.f));
    // One second is a whole number of frames, so the tolerance is only for rounding. The fade
    // below is allowed one frame of 1/60 s either way.
    EXPECT_NEAR(engine::Director::getInstance()->getTotalTime() - shownAt, 1.0, 1e-6);
    const double fadeAt = engine::Director::getInstance()->getTotalTime();
    ASSERT_TRUE(runner.runUntil([this] { return firstChildIs<LoadingScene>(); }, 1.f));
    EXPECT_NEAR(engine::Director::getInstance()->getTotalTime() - fadeAt, 0.3, 1.0 / 60 + 1e-6);
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndPausesAudio) {
    runner.launch();
    runner.step();
    runner.enterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audioEvent(AudioEvent::Kind::PauseMusic));
    EXPECT_TRUE(audioEvent(AudioEvent::Kind::PauseAllEffects));
    const double before = engine::Director::getInstance()->getTotalTime();
    runner.step(10);
    // Exact equality is meant: ten steps with a stopped loop must add nothing to the clock.
    EXPECT_EQ(engine::Director::getInstance()->getTotalTime(), before);
}

TEST_F(GameApplicationTest, ReturnDuringTheSplashKeepsTheJustLaunchedFlag) {
    runner.launch();
    runner.step();
    runner.enterBackground();
    runner.enterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(shared()->m_justLaunched);
    // The first return while the map shows clears it, and shows no promotion.
    showMap();
    runner.enterBackground();
    runner.enterForeground();
    EXPECT_FALSE(shared()->m_justLaunched);
    EXPECT_TRUE(firstChildIs<LevelsMapLayer>());
}

TEST_F(GameApplicationTest, ReturnResumesAudioAsTheSwitchesSay) {
    struct Case {
        bool music, sound;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        // Without this the resume events of the first case, where both switches are on, would
        // still be found in the later ones.
        engine::AudioEngine::getInstance()->clearEvents();
        shared()->m_isMusic = c.music;
        shared()->m_isSound = c.sound;
        runner.enterForeground();
        EXPECT_EQ(audioEvent(AudioEvent::Kind::ResumeMusic), c.music) << c.music << c.sound;
        EXPECT_EQ(audioEvent(AudioEvent::Kind::ResumeAllEffects), c.sound) << c.music << c.sound;
    }
}

TEST_F(GameApplicationTest, ReturnWithNoSceneClearsTheJustLaunchedFlag) {
    // Unlike the return during the splash, there is no running scene here, and that alone changes
    // the outcome for the flag.
    runner.launch();  // the splash is queued but not yet running
    runner.enterForeground();
    EXPECT_FALSE(shared()->m_justLaunched);
}

}  // namespace
