/*
 * Drives actions with a clock that moves by one 1/60 s frame per runner.step() and checks when
 * they start, advance, end and let go of what they hold. The tests run actions on nodes in or
 * outside the fixture's running scene and read the outcome from its log, from the progress values
 * a ProbeInterval records, or from the count of running actions. The tests about lifetime first
 * give up the other references, by a reset or by draining the autorelease pool, so that what keeps
 * an object alive afterwards is the tree or the action manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "EngineTest.h"
#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

using namespace engine;
using engine::testing::Call;
using engine::testing::ProbeInterval;

namespace {

// The scene is already running when the node joins it, so the node enters at once and its actions
// are not paused. A test that wants a paused action uses a node outside the scene or takes this
// one out.
class ActionTiming : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        runner.step();  // the scene enters
        node = Node::create();
        scene->addChild(node.get());
    }
    void TearDown() override {
        // Both references go before the base class tears down, in the reverse order of SetUp.
        node.reset();
        scene.reset();
        EngineTest::TearDown();
    }
    RefPtr<Scene> scene;
    RefPtr<Node> node;
    std::vector<std::string> log;
    // The text is copied into the callback because that runs in a later tick, when the caller's
    // string is gone. The log is reached through the fixture.
    Call* note(const std::string& text) {
        return Call::create([this, text] { log.push_back(text); });
    }
};

TEST_F(ActionTiming, RunActionDoesNothingUntilTheNextTick) {
    std::vector<float> updates;
    node->runAction(ProbeInterval::create(1.f, &updates));
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runner.step();
    ASSERT_EQ(updates.size(), 1u);
    // The first tick already counts its full 1/60 s. The probe records progress as a fraction of
    // its duration, so a 1 s action stands at 1/60.
    EXPECT_FLOAT_EQ(updates[0], 1.f / 60.f);
}

TEST_F(ActionTiming, CountDropsInTheTickTheActionEnds) {
    node->runAction(ProbeInterval::create(0.05f, nullptr));  // three frames of 1/60 s
    // Two frames make 0.033 s, short of 0.05 s. The third reaches the end, and the action must be
    // out of the count in that same tick, not one later.
    runner.step(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runner.step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SequenceCarriesLeftoverAndRunsZeroDurationStepsInOrder) {
    std::vector<float> second;
    // 0.01 s then three instants then a 1 s step: all of it starts within the first 1/60 s tick.
    node->runAction(Sequence::create({ProbeInterval::create(0.01f, nullptr), note("a"), note("b"),
                                      ProbeInterval::create(0.f, nullptr), note("c"),
                                      ProbeInterval::create(1.f, &second)}));
    runner.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(second.size(), 1u);
    // The tick of 0.0167 s minus the 0.01 s of the first step leaves 0.0067 s. The instants use up
    // none of it, so the 1 s step starts with progress 0.0067 instead of 0.
    EXPECT_NEAR(second[0], 1.f / 60.f - 0.01f, 1e-6);
}

TEST_F(ActionTiming, StoppingFromInsideACallbackSkipsLaterSteps) {
    node->runAction(Sequence::create({note("first"), Call::create([this] { node->stopAllActions(); }),
                                      note("never")}));
    runner.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A second tick shows that the rest of the sequence was dropped and not merely put off.
    runner.step();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ActionTiming, RemovingTheTargetWithCleanupInsideItsOwnSequenceIsSafe) {
    // The callback takes a plain pointer: a RefPtr captured there would keep the node alive
    // through the very removal under test.
    Node* raw = node.get();
    node->runAction(Sequence::create({Call::create([raw] { raw->removeFromParentAndCleanup(true); }),
                                      note("never")}));
    node.reset();  // only the tree and the action manager hold it now
    runner.step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(scene->getChildren().empty());
    // One more tick after the target has gone, to show that the manager no longer visits it.
    runner.step();
}

TEST_F(ActionTiming, CallbackMayStopAndFreeAnotherTargetLaterInTheTick) {
    // The second popup closes the first, and the first's own callback would close the second: only
    // the one reached first in the tick runs.
    Node* first = Node::create();
    // Both are added at the same z and start their actions in this order, and the expected log
    // says the first is reached first.
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    first->runAction(Call::create([&, second] {
        log.push_back("first");
        second->removeFromParentAndCleanup(true);
    }));
    second->runAction(Call::create([&, first] {
        log.push_back("second");
        first->removeFromParentAndCleanup(true);
    }));
    AutoreleasePool::getInstance().drain();  // only the tree and the action manager hold them now
    runner.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // Three children were in the scene and one was removed. The first is still there because the
    // second's callback never ran.
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // the fixture's node and the first
}

// Sets its flag when it goes: captured by an action's function, it goes with the action.
struct GoneFlag {
    // The bool must outlive this object, since the destructor writes through the pointer.
    explicit GoneFlag(bool* flag) : gone(flag) {}
    ~GoneFlag() { *gone = true; }
    bool* gone;
};

// One way for an action to be stopped by its own callback. It is handed both the node and the
// action because the rows differ in which of them they need.
struct SelfStopCase {
    std::string name;
    std::function<void(Node& node, Action& self)> stop;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SelfStopCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class ActionStoppedInItsOwnStep : public ActionTiming, public ::testing::WithParamInterface<SelfStopCase> {};

// However it is stopped from inside its own step, the action lives until the step returns, and then goes.
TEST_P(ActionStoppedInItsOwnStep, LivesUntilTheStepReturnsThenGoes) {
    bool gone = false;
    // Starts as true so that the test also fails when the callback never runs.
    bool goneDuringStep = true;
    Action* self = nullptr;
    // Shared, because std::function needs captures that can be copied. Once the local pointer is
    // reset below, the copy in the action's function is the last one, so the flag is set exactly
    // when that function is destroyed.
    auto flag = std::make_shared<GoneFlag>(&gone);
    // The action's address is known only when runAction returns, so `self` is captured by
    // reference and read in the later step.
    self = node->runAction(Call::create([this, flag, &self, &gone, &goneDuringStep] {
        GetParam().stop(*node, *self);
        // Read after the stop has returned but still inside the callback: true here would mean the
        // running function had been destroyed under itself.
        goneDuringStep = gone;
    }));
    // The tag that the ByItsTag row stops; the other rows ignore it.
    self->setTag(7);
    flag.reset();
    AutoreleasePool::getInstance().drain();  // only the manager holds the action now
    EXPECT_FALSE(gone);
    runner.step();
    EXPECT_FALSE(goneDuringStep);
    EXPECT_TRUE(gone);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The last argument names each test after its row. GoogleTest takes only letters, digits and
// underscores there, which limits the names used in the rows.
INSTANTIATE_TEST_SUITE_P(
    Stops, ActionStoppedInItsOwnStep,
    ::testing::Values(SelfStopCase{"AllOfItsNodesActions", [](Node& node, Action&) { node.stopAllActions(); }},
                      SelfStopCase{"Itself", [](Node& node, Action& self) { node.stopAction(&self); }},
                      SelfStopCase{"ByItsTag", [](Node& node, Action&) { node.stopActionByTag(7); }},
                      SelfStopCase{"ItsNodeRemovedWithCleanup",
                                   [](Node& node, Action&) { node.removeFromParentAndCleanup(true); }},
                      SelfStopCase{"TheManagerReset", [](Node&, Action&) { ActionManager::getInstance().reset(); }}),
    [](const ::testing::TestParamInfo<SelfStopCase>& info) { return info.param.name; });

TEST_F(ActionTiming, ActionsStartedInsideACallbackBeginAtTheNextTick) {
    std::vector<float> later;
    node->runAction(Call::create([this, &later] { node->runAction(ProbeInterval::create(1.f, &later)); }));
    runner.step();
    EXPECT_TRUE(later.empty());
    // The callback's own action has ended and the new one has joined, so the count is 1 although
    // the new action has not advanced yet.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runner.step();
    EXPECT_EQ(later.size(), 1u);
}

TEST_F(ActionTiming, RepeatForeverOfATinyDurationAdvancesByRemainder) {
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({ProbeInterval::create(0.0001f, nullptr), Call::create([&] { ++rounds; })})));
    // One tick of 1/60 s holds 166 rounds of 0.0001 s. Replaying them all would give about 500
    // rounds in three ticks, while one or two rounds per tick give the 3 to 6 allowed here.
    runner.step(3);
    EXPECT_GE(rounds, 3);
    EXPECT_LE(rounds, 6);  // at most one restart per tick, not 166
}

TEST_F(ActionTiming, RepeatRunsItsRoundsAndCarriesTime) {
    int rounds = 0;
    node->runAction(Repeat::create(Sequence::create({ProbeInterval::create(0.f, nullptr),
                                                     Call::create([&] { ++rounds; })}),
                                   4));
    // A counted repeat differs from the endless one: its rounds take no time here, so all four run
    // in the first tick and the action ends there.
    runner.step();
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SpawnEndsWithItsLongestAction) {
    std::vector<float> shortOne, longOne;
    node->runAction(Spawn::create({ProbeInterval::create(1.f / 60.f, &shortOne), ProbeInterval::create(0.05f, &longOne)}));
    runner.step();
    // After one tick the short action is complete, yet the spawn still counts as running until the
    // 0.05 s one completes in the third tick.
    EXPECT_FLOAT_EQ(shortOne.back(), 1.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runner.step(2);
    EXPECT_FLOAT_EQ(longOne.back(), 1.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, TagsFindAndStopActions) {
    Action* tagged = node->runAction(ProbeInterval::create(1.f, nullptr));
    tagged->setTag(1000);
    node->runAction(ProbeInterval::create(1.f, nullptr));
    EXPECT_EQ(node->getActionByTag(1000), tagged);
    node->stopActionByTag(1000);
    // Only the tagged action goes; the untagged one beside it keeps the count at 1.
    EXPECT_EQ(node->getActionByTag(1000), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, ManagerKeepsItsTargetAlive) {
    Node* orphan = Node::create();
    orphan->runAction(ProbeInterval::create(0.f, nullptr));  // paused: never entered a scene
    const unsigned before = orphan->getReferenceCount();
    EXPECT_EQ(before, 2u);  // the pool's and the manager's
    // No step is under way, so the manager gives up its reference at once and only the pool's is
    // left.
    orphan->stopAllActions();
    EXPECT_EQ(orphan->getReferenceCount(), 1u);
}

TEST_F(ActionTiming, DetachedNodeKeepsPausedActionsUntilReattached) {
    std::vector<float> updates;
    node->runAction(ProbeInterval::create(1.f, &updates));
    runner.step();
    // Without cleanup the action is paused, not stopped: the five ticks that follow add no update,
    // and it goes on once the node is back.
    scene->removeChild(node.get(), false);
    runner.step(5);
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node.get());
    runner.step();
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(ActionTiming, RemovalWithCleanupStopsActionsRecursively) {
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(ProbeInterval::create(1.f, nullptr));
    node->runAction(ProbeInterval::create(1.f, nullptr));
    scene->removeChild(node.get(), true);
    // Read straight after the removal with no tick between: cleanup stops the actions at once, in
    // the child as well as in the node itself.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ActionsOnANodeOutsideARunningSceneWaitUntilItEnters) {
    std::vector<float> updates;
    RefPtr<Node> outside = Node::create();
    outside->runAction(ProbeInterval::create(1.f, &updates));
    runner.step(3);
    EXPECT_TRUE(updates.empty());
    scene->addChild(outside.get());
    runner.step();
    EXPECT_EQ(updates.size(), 1u);
}

}  // namespace
