/*
 * Checks the concrete actions: the values interval actions pass through and end on, what instant
 * ones do in a single tick, and how following a node behaves. The tests start an action with run,
 * on the fixture's node unless another is passed, and advance time with tick. The start state is
 * read at the first tick, not by run, so several tests set it in between. Steps such as 0.5 and
 * 0.25 are exact in binary, which lets many values be compared without tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/BezierBy.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/Follow.h"
#include "engine/Hide.h"
#include "engine/JumpBy.h"
#include "engine/JumpTo.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/PercentageNode.h"
#include "engine/Place.h"
#include "engine/ProgressFromTo.h"
#include "engine/ProgressTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/TintTo.h"
#include "engine/ToggleVisibility.h"

using namespace engine;

namespace {

// A progress bar as the progress actions see it.
class Bar : public Node, public PercentageNode {
public:
    static Bar* create() { return createObject<Bar>(); }
    void setPercentage(float percentage) override { value = percentage; }
    float getPercentage() const override { return value; }
    float value = 40.f;
};

// Start values that a careless "start + (end - start) * t" would miss at t = 1.
constexpr Vec2 kStartPosition(0.1f, 0.7f);
constexpr float kStartScale = 0.3f;
constexpr float kStartRotation = 30.f;
constexpr uint8_t kStartOpacity = 200;
constexpr Color3B kStartColor(10, 20, 30);

void prepare(Node& node) {
    node.setPosition(kStartPosition);
    node.setScale(kStartScale);
    node.setRotation(kStartRotation);
    node.setOpacity(kStartOpacity);
    node.setColor(kStartColor);
}

// One row of the end value table. The action comes from a factory so that it is created just
// before it runs; the check takes a Bar because the progress cases read its percentage.
struct EndCase {
    std::string name;
    std::function<Action*()> make;
    std::function<void(const Bar&)> expectEnd;
};

class IntervalActions : public engine::testing::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        bar = Bar::create();
        prepare(*bar);
    }
    void TearDown() override {
        bar.reset();
        ActionFixture::TearDown();
    }
    RefPtr<Bar> bar;
};

TEST_F(IntervalActions, EachEndsExactlyOnItsEndValueAtItsDuration) {
    // The first point is the end position, followed by the two control points.
    const BezierConfig curve{Vec2(0.3f, 123.456f), Vec2(-50.f, 7.f), Vec2(80.f, 90.f)};
    const std::vector<EndCase> cases = {
        {"MoveTo", [] { return MoveTo::create(1.f, Vec2(0.3f, 123.456f)); },
         [](const Bar& n) { EXPECT_EQ(n.getPosition(), Vec2(0.3f, 123.456f)); }},
        {"MoveBy", [] { return MoveBy::create(1.f, Vec2(0.2f, -7.7f)); },
         [](const Bar& n) { EXPECT_EQ(n.getPosition(), kStartPosition + Vec2(0.2f, -7.7f)); }},
        {"ScaleTo", [] { return ScaleTo::create(1.f, 0.7f); },
         [](const Bar& n) {
             EXPECT_EQ(n.getScaleX(), 0.7f);
             EXPECT_EQ(n.getScaleY(), 0.7f);
         }},
        {"ScaleTo x/y", [] { return ScaleTo::create(1.f, 0.7f, 1.9f); },
         [](const Bar& n) {
             EXPECT_EQ(n.getScaleX(), 0.7f);
             EXPECT_EQ(n.getScaleY(), 1.9f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(1.f, 1.5f, 0.1f); },
         [](const Bar& n) {
             EXPECT_EQ(n.getScaleX(), kStartScale * 1.5f);
             EXPECT_EQ(n.getScaleY(), kStartScale * 0.1f);
         }},
        {"RotateTo", [] { return RotateTo::create(1.f, 350.f); },
         [](const Bar& n) { EXPECT_EQ(n.getRotation(), 350.f); }},
        {"RotateBy", [] { return RotateBy::create(1.f, -400.f); },
         [](const Bar& n) { EXPECT_EQ(n.getRotation(), kStartRotation - 400.f); }},
        {"FadeTo", [] { return FadeTo::create(1.f, 77); }, [](const Bar& n) { EXPECT_EQ(n.getOpacity(), 77); }},
        {"FadeIn", [] { return FadeIn::create(1.f); }, [](const Bar& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(1.f); }, [](const Bar& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"TintTo", [] { return TintTo::create(1.f, 250, 0, 31); },
         [](const Bar& n) { EXPECT_EQ(n.getColor(), Color3B(250, 0, 31)); }},
        {"DelayTime", [] { return DelayTime::create(1.f); },
         [](const Bar& n) { EXPECT_EQ(n.getPosition(), kStartPosition); }},
        {"ProgressTo", [] { return ProgressTo::create(1.f, 0.3f); },
         [](const Bar& n) { EXPECT_EQ(n.value, 0.3f); }},
        {"ProgressFromTo", [] { return ProgressFromTo::create(1.f, 90.f, 0.3f); },
         [](const Bar& n) { EXPECT_EQ(n.value, 0.3f); }},
        {"BezierTo", [curve] { return BezierTo::create(1.f, curve); },
         [curve](const Bar& n) { EXPECT_EQ(n.getPosition(), curve.endPosition); }},
        {"BezierBy", [curve] { return BezierBy::create(1.f, curve); },
         [curve](const Bar& n) { EXPECT_EQ(n.getPosition(), kStartPosition + curve.endPosition); }},
        {"JumpTo", [] { return JumpTo::create(1.f, Vec2(0.3f, 123.456f), 50.f, 3); },
         [](const Bar& n) { EXPECT_EQ(n.getPosition(), Vec2(0.3f, 123.456f)); }},
        {"JumpBy", [] { return JumpBy::create(1.f, Vec2(0.2f, -7.7f), 50.f, 3); },
         [](const Bar& n) { EXPECT_EQ(n.getPosition(), kStartPosition + Vec2(0.2f, -7.7f)); }},
    };
    // The ticks add up to exactly 1 s, and the count taken at 0.75 s catches an action that ends
    // early. The checks use EXPECT_EQ, so an action has to land on its target rather than near it.
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(*bar);
        bar->value = 40.f;
        run(c.make(), bar.get());
        tick(0.5f);
        tick(0.25f);
        EXPECT_EQ(bar->getNumberOfRunningActions(), 1u);
        tick(0.25f);
        EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
        c.expectEnd(*bar);
    }
}

TEST_F(IntervalActions, ZeroDurationEndsInItsFirstTick) {
    run(MoveTo::create(0.f, Vec2(5.f, 6.f)));
    tick(0.001f);
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 6.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, RelativeActionsStartFromTheValueAtTheirFirstTick) {
    run(MoveBy::create(1.f, Vec2(10.f, -4.f)));
    run(ScaleBy::create(1.f, 3.f, 0.5f));
    run(RotateBy::create(1.f, 90.f));
    // Changed after runAction but before the first tick: that is where they start.
    node->setPosition(Vec2(100.f, 200.f));
    node->setScale(2.f);
    node->setRotation(-10.f);
    // Halfway the move has added (5, -2). A scale factor of 3 takes x from 2 to 6, so 4 at the
    // middle; 0.5 takes y from 2 to 1, so 1.5.
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(105.f, 198.f));
    EXPECT_FLOAT_EQ(node->getRotation(), -10.f + 45.f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f * 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f * 0.75f);
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(110.f, 196.f));
    EXPECT_EQ(node->getScaleX(), 6.f);
    EXPECT_EQ(node->getScaleY(), 1.f);
    EXPECT_EQ(node->getRotation(), 80.f);
}

TEST_F(IntervalActions, ReverseUndoesTheRelativeChange) {
    MoveBy* move = MoveBy::create(0.5f, Vec2(30.f, -12.f));
    ScaleBy* scale = ScaleBy::create(0.5f, 4.f, 0.5f);
    EXPECT_FLOAT_EQ(move->reverse()->getDuration(), 0.5f);
    // The first tick completes the forward half: (1, 2) + (30, -12) = (31, -10). A quarter second
    // later the reverse is half done and has added (-15, 6), which makes (16, -4). The scale goes
    // back by the reciprocal factors, 1/4 and 2.
    run(Sequence::create({move, move->reverse()}));
    run(Sequence::create({scale, scale->reverse()}));
    node->setPosition(Vec2(1.f, 2.f));
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(31.f, -10.f));
    EXPECT_EQ(node->getScaleY(), 0.5f);
    tick(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(16.f, -4.f));
    tick(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(1.f, 2.f));
    EXPECT_EQ(node->getScaleX(), 1.f);
    EXPECT_EQ(node->getScaleY(), 1.f);
}

TEST_F(IntervalActions, AScaleByZeroHasNoReverse) {
    // The reverse needs the reciprocal of both factors, so one zero axis is enough to refuse it
    // with null.
    EXPECT_EQ(ScaleBy::create(1.f, 0.f, 2.f)->reverse(), nullptr);
}

TEST_F(IntervalActions, RotateToTurnsTheShortWay) {
    struct Case {
        float start, end, halfway;
    };
    // The turn is the difference brought into the half turn range: 10 to 350 is 340, taken as -20,
    // so halfway is 0; 0 to 190 becomes -170, halfway -85. A difference of exactly 180 either way
    // turns forward. Whole turns drop out, so 720 to 10 turns by 10 and -360 to 0 stays put at
    // first.
    const Case cases[] = {
        {10.f, 350.f, 0.f},   {350.f, 10.f, 360.f}, {0.f, 180.f, 90.f}, {0.f, -180.f, 90.f},
        {0.f, 190.f, -85.f},  {720.f, 10.f, 725.f}, {-360.f, 0.f, -360.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        node->setRotation(c.start);
        run(RotateTo::create(1.f, c.end));
        tick(0.5f);
        EXPECT_FLOAT_EQ(node->getRotation(), c.halfway);
        // The turn itself may arrive a whole circle away, as at -10 for a target of 350, so the
        // last step has to store the requested value.
        tick(0.5f);
        EXPECT_EQ(node->getRotation(), c.end);
    }
}

TEST_F(IntervalActions, JumpRisesByItsHeightHalfwayThroughEachHop) {
    node->setPosition(Vec2(0.f, 10.f));
    // Two hops share the second, so each lasts 0.5 s and the first peaks at 0.25 s: y = 10 + 25 =
    // 35, with x at a quarter of 40. At 0.5 s it has landed at y = 10.
    run(JumpBy::create(1.f, Vec2(40.f, 0.f), 25.f, 2));
    tick(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 35.f));
    tick(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(20.f, 10.f));
}

TEST_F(IntervalActions, BezierFollowsTheCubicCurve) {
    node->setPosition(Vec2(100.f, 100.f));
    // The end point p3 comes first, then p1 and p2. x = (0 + 3 * 0 + 3 * 80 + 80) / 8 = 40 and y =
    // (0 + 3 * 40 + 3 * 40 + 0) / 8 = 30, added to the start of 100.
    run(BezierBy::create(1.f, BezierConfig{Vec2(80.f, 0.f), Vec2(0.f, 40.f), Vec2(80.f, 40.f)}));
    tick(0.5f);
    // Halfway: (p0 + 3 p1 + 3 p2 + p3) / 8 with p0 = 0.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f + 40.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f + 30.f);
}

TEST_F(IntervalActions, FadeAndTintRoundToTheNearestStep) {
    node->setOpacity(0);
    node->setColor(Color3B(0, 255, 100));
    run(FadeTo::create(1.f, 255));
    run(TintTo::create(1.f, Color3B(255, 0, 101)));
    tick(0.5f);
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5
    // Halves go up whichever way the channel moves: red rising and green falling both pass 127.5
    // and give 128, blue at 100.5 gives 101.
    EXPECT_EQ(node->getColor(), Color3B(128, 128, 101));
}

TEST_F(IntervalActions, ProgressOnANodeWithoutAPercentageLogsAndChangesNothing) {
    run(ProgressTo::create(0.5f, 80.f));
    run(ProgressFromTo::create(0.5f, 0.f, 80.f));
    node->setPosition(Vec2(3.f, 4.f));
    tick(0.5f);
    // A target of the wrong kind costs one message per action but doesn't keep the action from
    // finishing on time.
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(node->getPosition(), Vec2(3.f, 4.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, ProgressToStartsFromTheCurrentPercentage) {
    bar->value = 20.f;
    run(ProgressTo::create(1.f, 60.f), bar.get());
    // A quarter of the way from the 20 set above to 60: 20 + 0.25 * 40 = 30.
    tick(0.25f);
    EXPECT_FLOAT_EQ(bar->value, 30.f);
}

using InstantActions = engine::testing::ActionFixture;

TEST_F(InstantActions, EachActsInItsFirstTick) {
    struct Case {
        std::string name;
        std::function<Action*()> make;
        std::function<void(const Node&)> expect;
    };
    // The order of the cases matters because they share one node: Hide leaves it hidden for Show,
    // and the two toggles start from the visible state Show left.
    const std::vector<Case> cases = {
        {"Hide", [] { return Hide::create(); }, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Show", [] { return Show::create(); }, [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); },
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"ToggleVisibility again", [] { return ToggleVisibility::create(); },
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"Place", [] { return Place::create(Vec2(-3.f, 9.f)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-3.f, 9.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.make());
        tick(0.f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.expect(*node);
    }
}

// Target for member function callbacks; the calls vector keeps their order. withNode tells a null
// node from a real one, and withData reads its pointer as a std::string, so only the address of
// one may be passed.
class Listener {
public:
    void noArgument() { calls.push_back("none"); }
    void withNode(Node* node) { calls.push_back(node ? "node" : "null"); }
    void withData(Node*, void* data) { calls.push_back(*static_cast<std::string*>(data)); }
    std::vector<std::string> calls;
};

class Derived : public Listener {};

TEST_F(InstantActions, CallbacksInASequenceRunInOrderWithinOneTick) {
    Derived listener;
    std::string data = "data";
    run(Sequence::create({
        CallFunc::create([&listener] { listener.calls.push_back("function"); }),
        CallFunc::create(&listener, &Listener::noArgument),
        CallFunc::create(&listener, &Listener::withNode),
        CallFunc::create(&listener, &Listener::withData, &data),
        CallFunc::create(&listener, &Listener::noArgument),
    }));
    // One frame has to run the whole list, since no step takes time. The data string is read
    // through its pointer only now, so it has to outlive this tick.
    tick(1.f / 60.f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"function", "none", "node", "data", "none"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActions, NodeSelectorsGetTheActionsTarget) {
    struct Recorder {
        void record(Node* target) { seen = target; }
        Node* seen = nullptr;
    } recorder;
    run(CallFunc::create(&recorder, &Recorder::record));
    tick(0.f);
    EXPECT_EQ(recorder.seen, node.get());
}

TEST_F(InstantActions, CallFuncRefusesAnEmptyFunctionOrANullObject) {
    Listener* none = nullptr;
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(CallFunc::create(none, &Listener::noArgument), nullptr);
    EXPECT_EQ(CallFunc::create(none, &Listener::withData, nullptr), nullptr);
    EXPECT_EQ(logged.size(), 3u);
}

TEST_F(InstantActions, RemoveSelfInASequenceStopsTheRestWithCleanup) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(node.get());
    bool reached = false;
    // RemoveSelf cleans up by default, which stops the very sequence it is part of, so the
    // callback behind it must not run. The delay ends exactly at the second tick, and removal
    // follows in that same tick.
    run(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create(),
                          CallFunc::create([&reached] { reached = true; })}));
    tick(0.25f);
    EXPECT_EQ(node->getParent(), parent.get());
    tick(0.25f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(reached);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActions, RemoveSelfWithoutCleanupLetsTheSequenceGoOn) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(node.get());
    bool reached = false;
    // Passing false only detaches the node; its actions stay, and the sequence goes on to the
    // callback in the same tick.
    run(Sequence::create({RemoveSelf::create(false), CallFunc::create([&reached] { reached = true; })}));
    tick(0.f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(reached);
}

TEST_F(InstantActions, RemoveSelfOfANodeOnlyItsParentHeld) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // The test keeps only a raw pointer, so removal takes away the parent's reference while the
    // child's own action is executing; cleanup has to keep the callback from running.
    run(Sequence::create({RemoveSelf::create(), CallFunc::create([] { FAIL() << "ran after removal"; })}),
        child);
    tick(0.f);  // the child goes at the end of the tick, after its action has finished with it
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

using FollowAction = engine::testing::ActionFixture;

TEST_F(FollowAction, PutsTheTargetOnTheFollowedNodeEveryTickAndKeepsItAlive) {
    Node* leader = Node::create();
    Action* follow = run(Follow::create(leader));
    leader->setPosition(Vec2(5.f, 6.f));
    tick(0.1f);  // the pool lets go of the leader here; the action still holds it
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 6.f));
    leader->setPosition(Vec2(-1.f, 2.f));
    // Even a tick of 100 s does not end the action, and the position is read from the leader again
    // in each tick.
    tick(100.f);
    EXPECT_EQ(node->getPosition(), Vec2(-1.f, 2.f));
    EXPECT_FALSE(follow->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(FollowAction, RefusesANullNode) {
    EXPECT_EQ(Follow::create(nullptr), nullptr);
    EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
