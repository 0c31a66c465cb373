/*
 * Checks the node tree: the order and ownership of children, coordinates, opacity, the enter and
 * exit hooks, what happens to a node nobody holds, and the transform kept between asks. The plain
 * tests build a small tree and compare numbers, while those about hooks and lifetime put nodes in
 * a running scene and use Node subclasses that log their hooks or flag their destruction. A
 * created node is also held by the autorelease pool, so the lifetime tests drain the pool before
 * the step that matters. The parameterised tests run one body over a table of hooks, holds or
 * setters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "EngineTest.h"
#include "LifecycleRecorder.h"
#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

class NodeTest : public engine::testing::EngineTest {};

// Lists the tags in the order the parent keeps its children, so one comparison covers both which
// children are there and how they are sorted.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenOrderByZThenArrival) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(Node::create(), 1, 1);
    parent->addChild(Node::create(), 0, 2);
    parent->addChild(Node::create(), 1, 3);
    parent->addChild(Node::create(), -1, 4);
    // Sorted by z: 4 at -1, 2 at 0, then 1 and 3, which are both at 1 and stay in the order they
    // were added.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 2, 1, 3}));
    // Reordering refreshes arrival: the node moves behind its equals.
    parent->getChildByTag(1)->setLocalZOrder(1);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 2, 3, 1}));
    // At z 5 the former first child becomes the last one.
    parent->reorderChild(parent->getChildByTag(4), 5);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{2, 3, 1, 4}));
}

TEST_F(NodeTest, LookupByTagAndNameGivesFirstMatch) {
    RefPtr<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    // Same z, tag and later the same name as the first child, so only the order of arrival can
    // decide which of the two is found.
    parent->addChild(b, 0, 7);
    a->setName("x");
    b->setName("x");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("x"), a);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // Removes the first match only; the second child with this tag is then the one found.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), b);
}

TEST_F(NodeTest, ParentOwnsChildren) {
    Node* child = Node::create();
    // The test's own reference, which lets the child be examined after its parent has gone. It
    // must be matched by the release at the end.
    child->retain();
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(child);
        EXPECT_EQ(child->getParent(), parent.get());
        EXPECT_EQ(child->getReferenceCount(), 3u);  // pool, test, parent
    }
    // The pool still holds the parent after the block ends, so it is this drain that destroys it.
    // The child loses the pool's and the parent's references and drops from 3 to 1.
    engine::AutoreleasePool::getInstance().drain();
    // The child outlives its parent, so the parent has to clear this pointer as it goes; otherwise
    // it would point at freed memory.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

TEST_F(NodeTest, SpriteLikeNodePlacesItsAnchorAtItsPosition) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 300);
    const Rect box = node->getBoundingBox();
    // Half of 100 by 50 lies on each side of the anchor, so the box runs from 150 to 250 and from
    // 275 to 325, with its middle at the position.
    EXPECT_FLOAT_EQ(box.getMidX(), 200);
    EXPECT_FLOAT_EQ(box.getMidY(), 300);
    node->setScale(2.f);
    EXPECT_FLOAT_EQ(node->getBoundingBox().size.width, 200);
    node->setRotation(90.f);  // clockwise: the box turns on end
    // The scaled box is 200 by 100, and a quarter turn swaps its sides to 100 by 200.
    EXPECT_NEAR(node->getBoundingBox().size.width, 100, 1e-3);
    EXPECT_NEAR(node->getBoundingBox().size.height, 200, 1e-3);
}

TEST_F(NodeTest, RotationIsClockwise) {
    RefPtr<Node> node = Node::create();
    node->setRotation(90.f);
    const Vec2 p = node->convertToWorldSpace(Vec2(0, 10));  // straight up turns to the right
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(NodeTest, NegativeScaleMirrors) {
    RefPtr<Node> node = Node::create();
    node->setScaleX(-1.f);
    EXPECT_NEAR(node->convertToWorldSpace(Vec2(5, 0)).x, -5, 1e-5);
}

TEST_F(NodeTest, LayerKeepsItsOriginAtItsPositionWhateverItsAnchor) {
    RefPtr<Layer> layer = Layer::create();
    layer->setPosition(10, 20);
    // The layer's own (0, 0) lands exactly on its position. Were the anchor taken into account,
    // the origin would be shifted by a part of the layer's size.
    EXPECT_EQ(layer->convertToWorldSpace(Vec2()), Vec2(10, 20));
    layer->setScale(0.5f);  // pivots about the centre of the window-sized layer
    const Vec2 centre(360, 640);
    // The centre is the pivot, so scaling leaves it where it was: 10 + 360 = 370 and 20 + 640 =
    // 660.
    EXPECT_NEAR(layer->convertToWorldSpace(centre).x, 370, 1e-3);
    EXPECT_NEAR(layer->convertToWorldSpace(centre).y, 660, 1e-3);
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTrip) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    child->setPosition(10, 5);
    const Vec2 world = child->convertToWorldSpace(Vec2(1, 1));
    // Worked from the inside out: (1, 1) plus the child's (10, 5) is (11, 6), doubled by the
    // parent's scale is (22, 12), and moved by (100, 100) is (122, 112).
    EXPECT_EQ(world, Vec2(122, 112));
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereAsked) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    // The parent's opacity does not reach the child until cascading is switched on, which it is
    // not by default.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

using Recorder = engine::testing::LifecycleRecorder<Node>;

TEST_F(NodeTest, LifecycleHooksFollowTheTree) {
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    RefPtr<Recorder> node = Recorder::create(&log, "n");
    scene->addChild(node.get());
    // The scene is already running, so the node enters within addChild, with no tick needed.
    // Leaving works the same way.
    EXPECT_TRUE(node->isRunning());
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"n.enter", "n.enterDone", "n.exitStart", "n.exit"}));
}

// A child that, at one lifecycle hook, removes a node of its parent (a sibling or itself) with
// cleanup, and notes its hooks like the recorder. Nothing but the parent holds either child, so a
// walk that does not hold the children reads freed memory.
class Remover : public Node {
public:
    static Remover* create(std::vector<std::string>* log, const std::string& name, const std::string& hook) {
        auto* remover = createObject<Remover>();
        remover->_log = log;
        remover->_hook = hook;
        remover->setName(name);
        return remover;
    }
    // Set after creation, since it may be this node or a sibling. While it is null the node only
    // logs its hooks.
    Node* target = nullptr;

    // In each of these hooks the base class runs first, so the removal happens after the node's
    // own part of the hook is done but while the parent is still walking its children.
    void onEnter() override { Node::onEnter(); hooked("enter"); }
    void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); hooked("enterDone"); }
    void onExitTransitionDidStart() override { Node::onExitTransitionDidStart(); hooked("exitStart"); }
    void onExit() override { Node::onExit(); hooked("exit"); }
    void cleanup() override { Node::cleanup(); hooked("cleanup"); }

private:
    void hooked(const std::string& hook) {
        _log->push_back(getName() + "." + hook);
        if (hook != _hook || !target) return;
        // The target is cleared before the removal, because removing a node with cleanup runs
        // hooks of its own. With the cleanup hook and the node itself as target, for example, this
        // function could otherwise be entered again and remove once more.
        Node* removed = std::exchange(target, nullptr);
        removed->removeFromParentAndCleanup(true);
        _log->push_back(getName() + ".removed");  // still alive: its caller holds it
    }
    std::vector<std::string>* _log = nullptr;
    std::string _hook;
};

struct RemovalCase {
    // Must be one of the five words the Remover passes to hooked(). With any other word the
    // removal never happens and the count of "remover.removed" fails.
    std::string hook;
    bool itself;
};
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.hook << (c.itself ? " itself" : " sibling"); }

class NodeRemovalDuringWalk : public NodeTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(NodeRemovalDuringWalk, LeavesTheTreeWhole) {
    const RemovalCase& c = GetParam();
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    RefPtr<Node> parent = Node::create();
    auto* remover = Remover::create(&log, "remover", c.hook);
    auto* other = Remover::create(&log, "other", "");
    parent->addChild(remover);
    parent->addChild(other);
    remover->target = c.itself ? static_cast<Node*>(remover) : other;
    // The two entering hooks fire when the parent is added to the scene, the other three when it
    // is taken out. For those the parent has to be in the scene beforehand, so that the action
    // under test is the removal.
    const bool entering = c.hook == "enter" || c.hook == "enterDone";
    if (!entering) scene->addChild(parent.get());
    AutoreleasePool::getInstance().drain();  // from here the parent alone owns its children

    if (entering) {
        scene->addChild(parent.get());
    } else {
        parent->removeFromParentAndCleanup(true);
    }

    // Exactly one of the two children was removed during the walk and the other must still be in
    // place, whichever hook did it.
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getName(), c.itself ? "other" : "remover");
    EXPECT_EQ(std::count(log.begin(), log.end(), "remover.removed"), 1);
    // Whatever happened, every node that entered left exactly once, and none entered twice.
    parent->removeFromParentAndCleanup(true);
    for (const std::string name : {"remover", "other"}) {
        // Zero is a valid count here: a sibling removed at the "enter" hook may be gone before its
        // turn to enter comes, and then it must not exit either.
        const auto entered = std::count(log.begin(), log.end(), name + ".enter");
        EXPECT_LE(entered, 1) << name;
        EXPECT_EQ(std::count(log.begin(), log.end(), name + ".exit"), entered) << name;
    }
}

// Five hooks, each with a sibling and with the node itself removed, make ten rows.
INSTANTIATE_TEST_SUITE_P(Hooks, NodeRemovalDuringWalk,
                         ::testing::Values(RemovalCase{"enter", false}, RemovalCase{"enter", true},
                                           RemovalCase{"enterDone", false}, RemovalCase{"enterDone", true},
                                           RemovalCase{"exitStart", false}, RemovalCase{"exitStart", true},
                                           RemovalCase{"exit", false}, RemovalCase{"exit", true},
                                           RemovalCase{"cleanup", false}, RemovalCase{"cleanup", true}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) {
                             // Joined by an underscore, as GoogleTest does not allow the space
                             // that PrintTo uses in a test's name.
                             return info.param.hook + (info.param.itself ? "_Itself" : "_Sibling");
                         });

// Leaves its parent from its own hooks, every time, before or after the base hook runs.
class Leaver : public Node {
public:
    static Leaver* create(std::vector<std::string>* log) {
        auto* leaver = createObject<Leaver>();
        leaver->_log = log;
        return leaver;
    }
    void onEnter() override {
        Node::onEnter();
        _log->push_back("enter");
        // The node leaves while its parent is still in the middle of adding it, so onExit runs
        // inside this call, before onEnter has returned.
        removeFromParent();
    }
    void onExit() override {
        // A second removal from within the first one. It has to do nothing more; otherwise onExit
        // would run again and log a second "exit".
        removeFromParent();
        _log->push_back("exit");
        Node::onExit();
    }
    // Only logs and leaves out the base hook, as the test expects this never to be called.
    void onEnterTransitionDidFinish() override { _log->push_back("enterDone"); }

private:
    std::vector<std::string>* _log = nullptr;
};

TEST_F(NodeTest, NodeLeavingFromItsOwnHooksLeavesOnceAndIsNotFinishedEntering) {
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    RefPtr<Leaver> leaver = Leaver::create(&log);
    scene->addChild(leaver.get());
    EXPECT_EQ(leaver->getParent(), nullptr);
    EXPECT_FALSE(leaver->isRunning());
    // addChild enters the node, the node leaves at once, and addChild must then see that it has
    // gone and not report it as finished entering, so there is no "enterDone".
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(NodeTest, SceneSetSceneForwardsToItsFirstChild) {
    struct Built : Layer {
        static Built* create() { return createObject<Built>(); }
        void setScene() override { built = true; }
        bool built = false;
    };
    RefPtr<Scene> scene = Scene::create();
    Built* back = Built::create();
    Built* front = Built::create();
    // Added first but with the higher z, so "first child" can only mean first in drawing order.
    // Going by arrival would build the wrong layer.
    scene->addChild(front, 1);
    scene->addChild(back, 0);
    scene->setScene();
    EXPECT_TRUE(back->built);
    EXPECT_FALSE(front->built);
}

// A node that says when it is gone.
class Watched : public Node {
public:
    // The flag is written when the node is destroyed, so it must outlive the node, whoever holds
    // that node last.
    static Watched* create(bool* gone) {
        auto* node = createObject<Watched>();
        node->_gone = gone;
        return node;
    }
    ~Watched() override { *_gone = true; }

private:
    bool* _gone = nullptr;
};

struct LetGoCase {
    std::string name;
    // What the node is given and where it has been before its holder lets go of it.
    std::function<void(Node& node, Scene& running)> before;
    // True if the node must be destroyed once its holder lets go, false if its own action is
    // expected to keep it alive.
    bool goes;
};
void PrintTo(const LetGoCase& c, std::ostream* os) { *os << c.name; }

class NodeLetGo : public NodeTest, public ::testing::WithParamInterface<LetGoCase> {};

// A node let go of before it ever entered a scene goes with its timers and actions (nothing can show
// it again); one that has been shown and is still held by its own actions stays, as it always did.
TEST_P(NodeLetGo, AnUnshownNodeGoesWithItsTimersAndActions) {
    const LetGoCase& c = GetParam();
    RefPtr<Scene> running = Scene::create();
    Director::getInstance()->runWithScene(running.get());
    runner.step();
    Scheduler& scheduler = Scheduler::getInstance();
    ActionManager& actions = ActionManager::getInstance();
    // The counts are taken with the scene already running and compared at the end, so entries the
    // engine has for itself do not matter.
    const size_t entries = scheduler.getEntryCount();
    const size_t scheduled = scheduler.getTargetCount();
    const size_t acting = actions.getTargetCount();

    bool gone = false;
    RefPtr<Node> holder = Node::create();
    // A plain pointer, so that the test itself does not keep the node alive. After the holder is
    // gone it may be used only while `gone` is false.
    Watched* node = Watched::create(&gone);
    holder->addChild(node);
    c.before(*node, *running);
    // Takes away the pool's references, so that setting the holder to null below really destroys
    // it and with it the holder's claim on the node.
    AutoreleasePool::getInstance().drain();
    holder = nullptr;
    runner.step(2);
    EXPECT_EQ(gone, c.goes);
    // One that stayed goes now, while its flag is still here to be set.
    if (!gone) node->stopAllActions();
    runner.step();
    // Holds for every row: the node that was kept by its action goes as soon as that action is
    // stopped, so nothing else was holding on to it.
    EXPECT_TRUE(gone);
    // Back to the earlier counts means that the timers and actions went with the node, those of
    // its child included, and left no empty targets behind.
    if (c.goes) {
        EXPECT_EQ(scheduler.getEntryCount(), entries);
        EXPECT_EQ(scheduler.getTargetCount(), scheduled);
        EXPECT_EQ(actions.getTargetCount(), acting);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, NodeLetGo,
    ::testing::Values(
        LetGoCase{"AnAction", [](Node& node, Scene&) { node.runAction(RotateBy::create(5.f, 90.f)); }, true},
        LetGoCase{"ATimer", [](Node& node, Scene&) { node.schedule([](float) {}, 1.f, "tick"); }, true},
        LetGoCase{"BothAndAChildWithAnAction",
                  [](Node& node, Scene&) {
                      // Three holds at once: an update timer, an action on the node and one on its
                      // child. All of them have to be let go for both nodes to be destroyed.
                      node.scheduleUpdate();
                      node.runAction(RotateBy::create(5.f, 90.f));
                      Node* child = Node::create();
                      node.addChild(child);
                      child->runAction(RotateBy::create(5.f, 90.f));
                  },
                  true},
        LetGoCase{"NothingAtAll", [](Node&, Scene&) {}, true},
        LetGoCase{"AnActionAfterItWasShown",
                  [](Node& node, Scene& running) {
                      // Holds the node while it moves from its holder to the running scene and out
                      // again. It ends with this function, which leaves the pool and the action as
                      // the node's holders.
                      RefPtr<Node> held(&node);
                      node.removeFromParentAndCleanup(false);
                      // Entering the running scene is what makes this row different: the node now
                      // counts as shown, so the action started after it has left keeps it alive.
                      running.addChild(&node);
                      node.removeFromParentAndCleanup(false);
                      node.runAction(RotateBy::create(5.f, 90.f));
                  },
                  false}),
    [](const ::testing::TestParamInfo<LetGoCase>& info) { return info.param.name; });

struct TransformChange {
    std::string name;
    std::function<void(Node& node)> change;
};
void PrintTo(const TransformChange& c, std::ostream* os) { *os << c.name; }

// Compares bytes and not values, which is stricter than ==: 0 and -0 are equal as floats but
// differ here. The kept transform must come from the same arithmetic as a fresh one.
bool sameBits(const AffineTransform& a, const AffineTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A sprite off every plain value (anchor, size, scale and turn), with a child: each change below shows
// in its transform and in its child's.
Sprite* offCentreSprite() {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::create("kept.png", 40, 30));
    // With a 40 by 30 texture this anchor lies at (10, 22.5). Because it is not zero, a change of
    // size shows in the transform too: at 80 by 10 it moves to (20, 7.5).
    sprite->setAnchorPoint(Vec2(0.25f, 0.75f));
    sprite->setPosition(Vec2(12.5f, -7.f));
    sprite->setScale(1.5f, 0.5f);
    sprite->setRotation(30.f);
    Node* child = Node::create();
    child->setPosition(Vec2(3.f, 4.f));
    sprite->addChild(child);
    return sprite;
}

class NodeTransformKept : public NodeTest, public ::testing::WithParamInterface<TransformChange> {};

// The transform is kept between asks: every way of changing what it is made of must show at the
// next ask, bit for bit what a node given the same values works out afresh.
TEST_P(NodeTransformKept, IsWorkedOutAgainAfterEachChange) {
    RefPtr<Scene> running = Scene::create();
    Director::getInstance()->runWithScene(running.get());
    runner.step();
    Sprite* asked = offCentreSprite();
    // A twin with the same values. It is not asked for its transform before the change, so it
    // gives the freshly worked out result to compare with.
    Sprite* fresh = offCentreSprite();
    running->addChild(asked);
    running->addChild(fresh);
    Node* askedChild = asked->getChildren().front();
    // Asking here makes the sprite keep a transform that the change then has to invalidate.
    // Without this first ask the test could not catch a stale one.
    const AffineTransform before = asked->getNodeToParentTransform();
    // The child's world transform is built on its parent's, so it must follow although nothing is
    // set on the child itself.
    const AffineTransform childBefore = askedChild->getNodeToWorldTransform();
    GetParam().change(*asked);
    GetParam().change(*fresh);
    // The actions last 0.1 s, or six frames, so after three both sprites are halfway through. The
    // setters have taken effect already and the steps change nothing for them.
    runner.step(3);  // for the changes made by actions

    const AffineTransform after = asked->getNodeToParentTransform();
    // Guards the table itself: a row that set a value the sprite already had would pass the
    // comparison below without testing anything.
    EXPECT_FALSE(sameBits(after, before)) << "the change moves the node";
    EXPECT_TRUE(sameBits(after, fresh->getNodeToParentTransform()));
    const AffineTransform childAfter = askedChild->getNodeToWorldTransform();
    EXPECT_FALSE(sameBits(childAfter, childBefore));
    EXPECT_TRUE(sameBits(childAfter, fresh->getChildren().front()->getNodeToWorldTransform()));
}

// The body runs on sprites from offCentreSprite, which is what makes the cast to Sprite in the
// SpriteTextureRect row valid. A new setter that affects the transform needs a row here, with a
// value different from the one that function sets.
INSTANTIATE_TEST_SUITE_P(
    Setters, NodeTransformKept,
    ::testing::Values(
        TransformChange{"Position", [](Node& n) { n.setPosition(Vec2(50.f, 60.f)); }},
        TransformChange{"PositionX", [](Node& n) { n.setPositionX(50.f); }},
        TransformChange{"PositionY", [](Node& n) { n.setPositionY(60.f); }},
        TransformChange{"Anchor", [](Node& n) { n.setAnchorPoint(Vec2(0.5f, 0.5f)); }},
        TransformChange{"ContentSize", [](Node& n) { n.setContentSize(Size(80.f, 10.f)); }},
        TransformChange{"SpriteTextureRect",
                        [](Node& n) { static_cast<Sprite&>(n).setTextureRect(Rect(0.f, 0.f, 20.f, 20.f)); }},
        TransformChange{"Scale", [](Node& n) { n.setScale(2.f); }},
        TransformChange{"ScaleXAndY", [](Node& n) { n.setScale(2.f, 3.f); }},
        TransformChange{"ScaleX", [](Node& n) { n.setScaleX(-1.f); }},
        TransformChange{"ScaleY", [](Node& n) { n.setScaleY(3.f); }},
        TransformChange{"Rotation", [](Node& n) { n.setRotation(-45.f); }},
        TransformChange{"RotationBackToNone", [](Node& n) { n.setRotation(0.f); }},
        TransformChange{"OriginKeptAtThePosition", [](Node& n) { n.setIgnoreAnchorPointForPosition(true); }},
        TransformChange{"MovedByAnAction", [](Node& n) { n.runAction(MoveBy::create(0.1f, Vec2(30.f, 5.f))); }},
        TransformChange{"TurnedByAnAction", [](Node& n) { n.runAction(RotateBy::create(0.1f, 90.f)); }},
        TransformChange{"ScaledByAnAction", [](Node& n) { n.runAction(ScaleTo::create(0.1f, 0.25f)); }}),
    [](const ::testing::TestParamInfo<TransformChange>& info) { return info.param.name; });

}  // namespace
