/*
 * Plays frame animations on a recording node and compares the sequence of frames it was given with
 * the one worked out from delay and loop count. The fixture owns the frames and the original
 * picture, `run` attaches an `Animate`, and `tick` moves time by hand. Tick lengths add up, so
 * each expectation depends on the ticks before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionFixture.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/FrameDisplay.h"

using namespace engine;

namespace {

// A node that shows frames, recording each change.
class FrameNode : public Node, public FrameDisplay {
public:
    static FrameNode* create() { return createObject<FrameNode>(); }
    void setDisplayFrame(Ref* frame) override {
        _frame = frame;
        shown.push_back(frame);
    }
    Ref* getDisplayFrame() const override { return _frame.get(); }
    // Raw pointers used just for comparison; the fixture's `frames` and `original` keep the
    // objects alive.
    std::vector<Ref*> shown;

private:
    RefPtr<Ref> _frame;
};

class AnimateAction : public engine::testing::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        sprite = FrameNode::create();
        original = Node::create();
        sprite->setDisplayFrame(original.get());
        // Drops the entry made by showing `original`, so a test's list starts with the animation's
        // own first frame.
        sprite->shown.clear();
        for (auto& frame : frames) frame = Node::create();
    }
    void TearDown() override {
        sprite.reset();
        original.reset();
        for (auto& frame : frames) frame.reset();
        ActionFixture::TearDown();
    }
    Animation* animation(unsigned loops, bool restore) {
        return Animation::create({frames[0].get(), frames[1].get(), frames[2].get()}, 0.125f, loops, restore);
    }
    RefPtr<FrameNode> sprite;
    RefPtr<Node> original;
    RefPtr<Node> frames[3];
};

TEST_F(AnimateAction, ShowsEachFrameForItsDelayThroughEveryLoop) {
    Animate* animate = Animate::create(animation(2, false));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.75f);
    run(animate, sprite.get());
    Ref* a = frames[0].get();
    Ref* b = frames[1].get();
    Ref* c = frames[2].get();
    tick(0.0625f);
    tick(0.03125f);  // still the first frame: not shown again
    tick(0.09375f);
    tick(0.125f);
    tick(0.125f);  // into the second loop
    EXPECT_EQ(sprite->shown, (std::vector<Ref*>{a, b, c, a}));
    // Time goes from 0.4375 to 0.75, the end. The second loop's b (0.5 to 0.625) is stepped over
    // and never shown, so only c is added.
    tick(0.3125f);
    EXPECT_EQ(sprite->shown, (std::vector<Ref*>{a, b, c, a, c}));
    EXPECT_EQ(sprite->getDisplayFrame(), c);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateAction, RestoresTheOriginalFrameWhenItEndsOrStops) {
    run(Animate::create(animation(1, true)), sprite.get());
    tick(0.375f);
    EXPECT_EQ(sprite->getDisplayFrame(), original.get());
    EXPECT_EQ(sprite->shown.back(), original.get());

    run(Animate::create(animation(1, true)), sprite.get());
    // 0.2 s falls in the second frame's span, 0.125 to 0.25, so the stop below comes midway.
    tick(0.2f);
    EXPECT_EQ(sprite->getDisplayFrame(), frames[1].get());
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getDisplayFrame(), original.get());
}

TEST_F(AnimateAction, OnANodeThatShowsNoFramesLogsAndRunsOut) {
    // Without a target the action runs on the fixture's plain `node`, which is no `FrameDisplay`.
    run(Animate::create(animation(1, true)));
    tick(1.f);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateAction, BadArgumentsGiveNull) {
    // A null frame, a negative delay, zero loops and a null animation are each refused with one
    // log line.
    EXPECT_EQ(Animation::create({frames[0].get(), nullptr}, 0.1f), nullptr);
    EXPECT_EQ(Animation::create({frames[0].get()}, -0.1f), nullptr);
    EXPECT_EQ(Animation::create({frames[0].get()}, 0.1f, 0), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(logged.size(), 4u);
}

}  // namespace
