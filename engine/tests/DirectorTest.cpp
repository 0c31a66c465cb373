/*
 * Drives the director frame by frame and checks how it changes scenes. A request such as
 * replaceScene takes effect when the runner steps the next frame, so the tests ask, step, and then
 * look at the running scene and the log. Recording scenes append their callbacks to that one log,
 * and clearing it after the set-up leaves just the change under test. The last test hands in a
 * drawing back-end to count the nodes that are walked.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "LifecycleRecorder.h"
#include "engine/Director.h"
#include "engine/DrawBackend.h"
#include "engine/DrawRecorder.h"
#include "engine/Layer.h"
#include "engine/MoveBy.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"
#include "engine/TransitionMoveInR.h"
#include "engine/TransitionSlideInR.h"

using namespace engine;

namespace {

using LoggedScene = engine::testing::LifecycleRecorder<Scene>;

class DirectorTest : public engine::testing::EngineTest {
protected:
    // The scenes of a test write here through the pointer given to create, so the order of
    // callbacks across two scenes can be compared.
    std::vector<std::string> log;
    Director* director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, WindowAndVisibleArea) {
    EXPECT_EQ(director()->getWinSize(), Size(720, 1280));
    EXPECT_EQ(director()->getVisibleSize(), director()->getWinSize());
    // Cuts 40 from each end of the height: 1280 - 40 - 40 = 1200. The window size itself is a
    // separate value.
    director()->setVisibleRect(Vec2(0, 40), Size(720, 1200));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 40));
    EXPECT_EQ(director()->getVisibleSize(), Size(720, 1200));
}

TEST_F(DirectorTest, SceneTakesOverAtTheNextFrame) {
    RefPtr<Scene> a = LoggedScene::create(&log, "a");
    director()->runWithScene(a.get());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    runner.step();
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.enterDone"}));
}

TEST_F(DirectorTest, ReplaceExitsAndCleansUpTheOldScene) {
    RefPtr<Scene> a = LoggedScene::create(&log, "a");
    RefPtr<Scene> b = LoggedScene::create(&log, "b");
    director()->runWithScene(a.get());
    runner.step();
    log.clear();
    director()->replaceScene(b.get());
    runner.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.enterDone"}));
}

TEST_F(DirectorTest, PushKeepsTheOldSceneAndPopReturnsToIt) {
    RefPtr<Scene> a = LoggedScene::create(&log, "a");
    RefPtr<Scene> b = LoggedScene::create(&log, "b");
    director()->runWithScene(a.get());
    runner.step();
    log.clear();
    director()->pushScene(b.get());
    runner.step();
    // No a.cleanup here, unlike a replace: the pushed-over scene has to stay usable for the pop
    // below.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "b.enter", "b.enterDone"}));
    log.clear();
    director()->popScene();
    runner.step();
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"b.exitStart", "b.exit", "b.cleanup", "a.enter", "a.enterDone"}));
}

TEST_F(DirectorTest, FadeTransitionOrderAndRunningSceneMeanwhile) {
    RefPtr<Scene> a = LoggedScene::create(&log, "a");
    RefPtr<Scene> b = LoggedScene::create(&log, "b");
    director()->runWithScene(a.get());
    runner.step();
    log.clear();
    RefPtr<TransitionFade> fade = TransitionFade::create(0.3f, b.get());
    director()->replaceScene(fade.get());
    runner.step();
    // Start: the outgoing scene is told the exit began, the incoming scene enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    EXPECT_EQ(director()->getRunningScene(), fade.get());
    log.clear();
    // Frames last 1/60 s, so 0.3 s is 18 frames. These 17 stop one short, and the fade must still
    // be the running scene with nothing new logged.
    runner.step(17);
    EXPECT_EQ(director()->getRunningScene(), fade.get());
    EXPECT_TRUE(log.empty());
    runner.step(2);  // 0.3 s of transition, then the switch at the next frame
    EXPECT_EQ(director()->getRunningScene(), b.get());
    // Here a.cleanup comes last, after b.enterDone. In a plain replace the old scene is cleaned up
    // before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "b.enterDone", "a.cleanup"}));
    EXPECT_TRUE(b->isVisible());
}

TEST_F(DirectorTest, TouchesAreNotDeliveredDuringATransition) {
    struct Toucher : Layer {
        static Toucher* create() {
            auto* t = createObject<Toucher>();
            t->setTouchEnabled(true);
            return t;
        }
        void onTouchesBegan(const std::vector<Touch*>&, Event*) override { ++began; }
        int began = 0;
    };
    RefPtr<Scene> a = Scene::create();
    RefPtr<Scene> b = Scene::create();
    // A plain pointer is enough, because the scene b takes it as a child and b is held to the end
    // of the test.
    Toucher* toucher = Toucher::create();
    b->addChild(toucher);
    director()->runWithScene(a.get());
    runner.step();
    director()->replaceScene(TransitionMoveInR::create(0.5f, b.get()));
    runner.step();
    runner.touchDown(Vec2(10, 10));
    runner.step();
    EXPECT_EQ(toucher->began, 0);
    // 0.6 s is 36 frames against the 30 of the transition, which leaves room for the frame that
    // makes the switch.
    runner.advance(0.6f);
    // Uses another touch id, because the first touch was never lifted.
    runner.touchDown(Vec2(10, 10), 1);
    runner.step();
    EXPECT_EQ(toucher->began, 1);
}

TEST_F(DirectorTest, MoveInAndSlideInMoveTheScenesAcross) {
    RefPtr<Scene> a = Scene::create();
    RefPtr<Scene> b = Scene::create();
    director()->runWithScene(a.get());
    runner.step();
    director()->replaceScene(TransitionSlideInR::create(1.f, b.get()));
    runner.step();  // starts: b off to the right
    EXPECT_FLOAT_EQ(b->getPositionX(), 720.f);
    // Half of the one second: b has come from 720 to 360 while a has gone from 0 to -360. The
    // tolerance of 1 allows for small timing differences.
    runner.step(30);
    EXPECT_NEAR(b->getPositionX(), 360.f, 1.f);
    EXPECT_NEAR(a->getPositionX(), -360.f, 1.f);
    runner.advance(1.f);
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.f);
}

TEST_F(DirectorTest, EndStopsEverything) {
    RefPtr<Scene> a = LoggedScene::create(&log, "a");
    director()->runWithScene(a.get());
    runner.step();
    director()->end();
    runner.step();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(log.back(), "a.cleanup");
}

}  // namespace

namespace {

// Counts the nodes the back-end is handed.
class CountingBackend : public DrawBackend {
public:
    int nodes = 0;
    void beginPass(Node*) override {}
    void drawNode(Node*) override { ++nodes; }
    void drawTriangles(Node*, const TrianglesCommand&) override {}
    void endPass(Node*) override {}
    void beginTarget(RenderTexture*, const Color4F*) override {}
    void endTarget(RenderTexture*) override {}
};

TEST_F(DirectorTest, UnseenFramesAreNotWalkedWhenAskedButEverythingElseRuns) {
    RefPtr<Scene> scene = Scene::create();
    Node* child = Node::create();
    scene->addChild(child);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, 0.f, "tick");
    child->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    director()->runWithScene(scene.get());
    runner.step();
    // The two nodes are the scene and its child.
    EXPECT_EQ(director()->getFrameRecorder().getNodeCount(), 2u) << "walked by default";

    director()->setWalksUnseenFrames(false);
    const int ticksBefore = ticks;
    // With the frame before, this makes 30 frames, or half of the one-second move, so x should be
    // near 30. The move covers one unit a frame, and the tolerance of 1.5 allows for a start one
    // frame late.
    runner.step(29);
    EXPECT_EQ(director()->getFrameRecorder().getNodeCount(), 0u);
    EXPECT_EQ(ticks, ticksBefore + 29) << "updates run on";
    EXPECT_NEAR(child->getPosition().x, 30.f, 1.5f) << "actions run on";

    // A back-end is somebody looking: its frames are walked and drawn.
    CountingBackend backend;
    DrawRecorder::setBackend(&backend);
    runner.step();
    // The recorder was given the address of a local object, so it has to be unset before the test
    // returns.
    DrawRecorder::setBackend(nullptr);
    EXPECT_EQ(backend.nodes, 2);
    EXPECT_EQ(director()->getFrameRecorder().getNodeCount(), 2u);
}

}  // namespace
