/*
 * Checks the curtain transition between scenes against its own timeline: close, build the new
 * scene unseen, optionally wait for an ad, open, then call back once. A counting scene stands in
 * for the incoming one, and the fixture starts the transition from a plain running scene. Tests
 * step the clock to either side of each moment and compare the build and callback counts, so both
 * a missing and a repeated step show up.
 */
#include <gtest/gtest.h>

#include "FrontendTest.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "scenes/frontend/LoadingTransition.h"
#include "services/AdmobHelper.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"

namespace {

// A scene that counts the builds of its content.
class CountingScene : public engine::Scene {
public:
    // The returned scene is autoreleased, so a caller that keeps it across frames has to hold a
    // reference, as the fixture's RefPtr does.
    static CountingScene* create() {
        auto* scene = new CountingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Counts instead of building, so the tests can tell when the transition asks for the content
    // and how often.
    void setScene() override { ++builds; }
    int builds = 0;
};

class LoadingTransitionTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        RazuzezEvuder::resetInstance();
        AdmobHelper::resetInstance();
        java = HostJavaBridge::install();
        java->answer("plinkora/JubravaActivity", "HasInternetConnection", JavaResult(true));
        // Gives replaceScene a running scene to leave.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runner.step();
        incoming = CountingScene::create();
    }
    void TearDown() override {
        // Lets go of the scene before the director and the services are taken down.
        incoming.reset();
        FrontendTest::TearDown();
        AdmobHelper::resetInstance();
        RazuzezEvuder::resetInstance();
        JavaBridge::resetInstance();
    }
    // Into a scene of level `level`.
    LoadingTransition* start(bool showAd, int level = 1) {
        // A duration far from the curtain's own timeline: it must change nothing.
        LoadingTransition* transition = LoadingTransition::create(0.1f, incoming.get(), showAd, level);
        transition->SetCallback(engine::CallFunc::create([this] { ++callbacks; }));
        engine::Director::getInstance()->replaceScene(transition);
        runner.step();
        return transition;
    }
    bool running(engine::Scene* scene) const { return engine::Director::getInstance()->getRunningScene() == scene; }

    HostJavaBridge* java = nullptr;
    engine::RefPtr<CountingScene> incoming;
    int callbacks = 0;
};

TEST_F(LoadingTransitionTest, BuildsTheSceneOnceBehindTheClosedCurtainAndFinishesOnceAt2Point4Seconds) {
    // Held by reference because finish() is called on it below, after the director has moved on to
    // the incoming scene.
    engine::RefPtr<LoadingTransition> transition = start(false);
    // Elapsed time through the checks: at 1.1 s dark but not built, at 1.25 s built, at 2.25 s
    // still in transition, at 2.55 s finished. The end therefore falls between the last two.
    runner.advance(1.1f);
    EXPECT_EQ(incoming->builds, 0);
    EXPECT_EQ(transition->getDarkLayer()->getOpacity(), 255);
    runner.advance(0.15f);
    EXPECT_EQ(incoming->builds, 1);
    runner.advance(1.0f);
    EXPECT_FALSE(running(incoming.get()));
    EXPECT_EQ(callbacks, 0);
    runner.advance(0.3f);
    EXPECT_TRUE(running(incoming.get()));
    EXPECT_EQ(incoming->builds, 1);
    EXPECT_EQ(callbacks, 1);
    // A late second finish must not run the callback again.
    transition->finish();
    runner.advance(1.f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(LoadingTransitionTest, AnAdKeepsTheCurtainClosedFromLevelThreeOnly) {
    struct Case {
        int level;
        bool showAd;
        bool adAsked;
    };
    for (const Case c : {Case{3, true, true}, Case{2, true, false}, Case{1, true, false}, Case{5, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " showAd " << c.showAd);
        AdmobHelper::resetInstance();
        java->clearCalls();
        // The counter belongs to the fixture and carries over between rows, so it is cleared along
        // with the recorded calls.
        callbacks = 0;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        runner.step(2);
        incoming = CountingScene::create();
        start(c.showAd, c.level);
        runner.advance(1.3f);
        const bool asked = !java->callsOf(AdmobHelper::kNativeActivityClassName, "showFullScreenAdPopup").empty();
        EXPECT_EQ(asked, c.adAsked);
        EXPECT_EQ(incoming->builds, c.adAsked ? 0 : 1);
        if (c.adAsked) {
            // 1.3 s and 3 s make 4.3 s, well past the usual 2.4 s, so only the unanswered ad can
            // be holding the curtain. Its end releases the build, and the 1.5 s below covers the
            // opening.
            runner.advance(3.f);
            EXPECT_FALSE(running(incoming.get()));
            AdmobHelper::adFinished();
            runner.step(2);
            EXPECT_EQ(incoming->builds, 1);
        }
        runner.advance(1.5f);
        EXPECT_TRUE(running(incoming.get()));
        EXPECT_EQ(callbacks, 1);
    }
}

}  // namespace
