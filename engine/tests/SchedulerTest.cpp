/*
 * Checks when scheduled callbacks run, frame by frame. The fixture puts a Ticker into a running
 * scene; a test schedules something on it, steps the runner by frames of 1/60 s and counts the
 * calls. The Scheduler, TaskQueue and Director are shared singletons, so what a test leaves
 * scheduled would reach beyond it. Several tests change the schedule from inside a callback, while
 * the scheduler is going through its entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/TaskQueue.h"

using namespace engine;

namespace {

// Counts timer runs and sums the frame times given to update(), so both kinds of schedule can be
// watched on one node.
class Ticker : public Node {
public:
    static Ticker* create() { return createObject<Ticker>(); }
    void tick(float) {
        ++ticks;
        firedAt.push_back(Director::getInstance()->getFrameCount());
        // With stopAfter at 0 the timer is never stopped from here.
        if (stopAfter && ticks == stopAfter) unschedule(&Ticker::tick);
    }
    void update(float dt) override { updated += dt; }
    int ticks = 0;
    int stopAfter = 0;
    float updated = 0.f;
    std::vector<unsigned long> firedAt;
};

class SchedulerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();  // frame 1: the scene enters
        // Added once the scene is running, so what the tests schedule on the ticker is active from
        // the next frame.
        ticker = Ticker::create();
        scene->addChild(ticker.get());
    }
    void TearDown() override {
        // The fixture's references go before the engine is torn down beneath them.
        ticker.reset();
        scene.reset();
        EngineTest::TearDown();
    }
    RefPtr<Scene> scene;
    RefPtr<Ticker> ticker;
};

TEST_F(SchedulerTest, TimerFiresWhenItsTimeIsReachedAndCarriesTheRemainder) {
    // Frames last about 0.0167 s, so the first run comes in frame 2 at 0.033 s. The 0.011 s left
    // over makes frame 3 reach 0.028 s and run again. In total 0.2 / 0.022 gives 9 whole
    // intervals.
    ticker->schedule(&Ticker::tick, 0.022f);
    runner.step(12);  // 0.2 s
    // The remainder carried: 9 runs in 0.2 s, where restarting the count at each run would give 6.
    EXPECT_EQ(ticker->ticks, 9);
}

TEST_F(SchedulerTest, TimerFiresAtMostOncePerFrame) {
    // The interval passes more than 16 times within a frame, yet the missed runs are not made up
    // for.
    ticker->schedule(&Ticker::tick, 0.001f);
    runner.step(5);
    EXPECT_EQ(ticker->ticks, 5);
}

TEST_F(SchedulerTest, OneShotAfterDelayFiresOnceAtTheDelay) {
    ticker->scheduleOnce(&Ticker::tick, 1.0f);
    // One second is 60 frames, so frame 59 is the last one without a run.
    runner.step(59);
    EXPECT_EQ(ticker->ticks, 0);
    runner.step();
    EXPECT_EQ(ticker->ticks, 1);
    runner.step(120);
    EXPECT_EQ(ticker->ticks, 1);
    EXPECT_FALSE(Scheduler::getInstance().isScheduled(ticker.get(), toSelector(&Ticker::tick)));
}

TEST_F(SchedulerTest, RepeatCountMeansExtraRuns) {
    // The arguments are interval, repeat count and delay: the first run plus 2 repeats makes 3.
    ticker->schedule(&Ticker::tick, 0.f, 2, 0.f);
    runner.step(10);
    EXPECT_EQ(ticker->ticks, 3);
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallback) {
    ticker->stopAfter = 2;
    ticker->schedule(&Ticker::tick, 0.f);
    runner.step(5);
    EXPECT_EQ(ticker->ticks, 2);
}

TEST_F(SchedulerTest, CallbackMayReplaceItselfUnderItsKey) {
    std::vector<std::string> log;
    const std::string first(64, 'a');  // long enough to live on the heap, inside the callback
    ticker->schedule(
        [&, first](float) {
            ticker->schedule([&](float) { log.push_back("second"); }, 0.f, "check");
            log.push_back(first.substr(0, 1));  // the running callback's own state is still whole
        },
        0.f, "check");
    // The replacement waits for the next frame, so the three frames give one run of the old
    // callback and two of the new.
    runner.step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "second", "second"}));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleOthersAndLetGoOfItsTarget) {
    std::vector<std::string> log;
    auto* owner = Node::create();
    owner->setName("owner");
    scene->addChild(owner);
    owner->schedule(
        [&, owner](float) {
            owner->removeFromParent();  // unschedules "later"; the scheduler holds the owner till the frame ends
            log.push_back(owner->getName() + " left");
        },
        0.f, "first");
    owner->schedule([&](float) { log.push_back("later"); }, 0.f, "later");
    // Releases the pool's hold on the owner and leaves it to the scene. When the callback then
    // removes it from its parent, the scheduler's hold is what keeps it alive for getName().
    AutoreleasePool::getInstance().drain();
    runner.step(2);
    // The second callback was due in the same frame but was unscheduled before its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"owner left"}));
}

TEST_F(SchedulerTest, SchedulingASelectorTwiceKeepsOneTimer) {
    ticker->schedule(&Ticker::tick, 0.f);
    ticker->schedule(&Ticker::tick, 0.f);
    runner.step();
    EXPECT_EQ(ticker->ticks, 1);
}

TEST_F(SchedulerTest, PerFrameUpdateGetsTheFrameTime) {
    ticker->scheduleUpdate();
    runner.step(3);
    EXPECT_FLOAT_EQ(ticker->updated, 3.f / 60.f);
}

TEST_F(SchedulerTest, SchedulesPauseWhileDetachedAndResumeWhenBack) {
    ticker->schedule(&Ticker::tick, 0.f);
    runner.step();
    // Passing false detaches without cleanup, so the timer is kept and merely paused; a cleanup
    // would drop it.
    scene->removeChild(ticker.get(), false);
    runner.step(3);
    EXPECT_EQ(ticker->ticks, 1);
    scene->addChild(ticker.get());
    runner.step();
    EXPECT_EQ(ticker->ticks, 2);
}

TEST_F(SchedulerTest, AnyRefCanBeATarget) {
    struct Service : Ref {
        int checks = 0;
        void check(float) { ++checks; }
    };
    // A plain Ref has no schedule methods or parent, so the test registers it with the scheduler,
    // unschedules it and gives up the reference from new by itself.
    auto* service = new Service();
    Scheduler::getInstance().schedule(service, toSelector(&Service::check), 0.f, Scheduler::kRepeatForever, 0.f,
                                      false);
    runner.step(2);
    EXPECT_EQ(service->checks, 2);
    Scheduler::getInstance().unscheduleAllForTarget(service);
    service->release();
}

TEST_F(SchedulerTest, CompletionsPostedFromAnotherThreadRunAtTheNextFrame) {
    bool ran = false;
    std::thread worker([&] { TaskQueue::getInstance().post([&] { ran = true; }); });
    // Joining first makes sure the task is already queued, so the flag being false shows that
    // post() does not run it on the worker.
    worker.join();
    EXPECT_FALSE(ran);
    runner.step();
    EXPECT_TRUE(ran);
}

TEST_F(SchedulerTest, StoppedAnimationDoesNotTick) {
    ticker->schedule(&Ticker::tick, 0.f);
    Director::getInstance()->stopAnimation();
    runner.step(5);
    EXPECT_EQ(ticker->ticks, 0);
    Director::getInstance()->startAnimation();
    runner.step();
    EXPECT_EQ(ticker->ticks, 1);
}


// Letting go of every schedule of a target keeps the others', whether or not that target had any,
// and the counts follow.
TEST_F(SchedulerTest, UnschedulingATargetKeepsTheOthersAndTheCountsFollow) {
    Scheduler& scheduler = Scheduler::getInstance();
    // Counts are compared with this starting point, so entries that were there before do not
    // matter.
    const size_t entries = scheduler.getEntryCount();
    const size_t targets = scheduler.getTargetCount();
    RefPtr<Ticker> other = Ticker::create();
    RefPtr<Node> idle = Node::create();
    scene->addChild(other.get());
    ticker->schedule(&Ticker::tick, 0.f);
    ticker->scheduleUpdate();
    other->schedule(&Ticker::tick, 0.f);
    // Two entries for the ticker, its timer and its update, and one for the other node: three
    // entries but two targets.
    EXPECT_EQ(scheduler.getEntryCount(), entries + 3);
    EXPECT_EQ(scheduler.getTargetCount(), targets + 2);

    // A target with no entries must not disturb its neighbours in the list.
    scheduler.unscheduleAllForTarget(idle.get());
    EXPECT_EQ(scheduler.getEntryCount(), entries + 3);
    scheduler.unscheduleAllForTarget(ticker.get());
    EXPECT_EQ(scheduler.getEntryCount(), entries + 1);
    EXPECT_EQ(scheduler.getTargetCount(), targets + 1);
    runner.step();
    EXPECT_EQ(ticker->ticks, 0);
    EXPECT_EQ(ticker->updated, 0.f);
    EXPECT_EQ(other->ticks, 1);
    // Removal with cleanup unschedules the node as well, which brings both counts back to the
    // start.
    other->removeFromParentAndCleanup(true);
    EXPECT_EQ(scheduler.getEntryCount(), entries);
    EXPECT_EQ(scheduler.getTargetCount(), targets);
}

}  // namespace
