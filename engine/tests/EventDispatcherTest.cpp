/*
 * Checks which listeners hear an input, and in what order, when the tree, the listeners or the
 * on/off switch change around it. Each test runs a scene, attaches listeners that write to a local
 * log, sends input through the runner and compares the log, so a listener called wrongly, twice or
 * out of turn shows up. A tap runs its own frames, whereas after a key release the tests step the
 * clock before they read the log. The dispatcher is a singleton, so a change to its state outlasts
 * the call that made it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Selects both the kind of listener to attach and which of its callbacks counts. The first two
// share the one-by-one listener.
enum class Input { TouchBegan, TouchEnded, TouchesAllAtOnce, KeyReleased };

struct ChangeCase {
    std::string name;
    Input input;
    // How the upper handler gets rid of the lower listener: by freeing its node, or by removing it.
    bool freeNode;
};
// Makes GoogleTest print the row's name when a case fails, instead of the bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Attaches a listener of the kind `input` is delivered to, calling `handle` on that input.
void listen(Node* node, Input input, const std::function<void()>& handle) {
    EventListener* listener = nullptr;
    if (input == Input::TouchBegan || input == Input::TouchEnded) {
        auto* oneByOne = EventListenerTouchOneByOne::create();
        // Captured by value, since the listener goes on using `input` and `handle` after this
        // function has returned.
        oneByOne->onTouchBegan = [=](Touch*, Event*) {
            if (input == Input::TouchBegan) handle();
            // Returns true whichever input is tested. That claims the touch, which the TouchEnded
            // rows need in order to hear its end.
            return true;
        };
        oneByOne->onTouchEnded = [=](Touch*, Event*) {
            if (input == Input::TouchEnded) handle();
        };
        listener = oneByOne;
    } else if (input == Input::TouchesAllAtOnce) {
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [=](const std::vector<Touch*>&, Event*) { handle(); };
        listener = all;
    } else {
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyReleased = [=](KeyCode, Event*) { handle(); };
        listener = keyboard;
    }
    // The listener's place in the order comes from where its node is drawn in the scene, not from
    // when it was added.
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
}

// The engine fixture already derives from ::testing::Test, so only the parameter interface is
// mixed in.
class EventDispatcherChange : public engine::testing::EngineTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EventDispatcherChange, ListenerTakenAwayByAnEarlierHandlerIsNotCalled) {
    const ChangeCase& c = GetParam();
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    Node* upper = Node::create();
    Node* lower = Node::create();
    // The lower handler reads this name from the node itself, so a wrong call after the node was
    // freed would touch dead memory as well as spoil the log.
    lower->setName("lower");
    // The higher z makes this node hear the input first. Its listener is attached second below, so
    // the order of attaching cannot be what puts it first.
    scene->addChild(upper, 1);
    scene->addChild(lower, 0);
    AutoreleasePool::getInstance().drain();  // the scene alone owns both

    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    listen(lower, c.input, [lower, &log] { log.push_back(lower->getName()); });
    // Locals are captured by reference, which holds because the handler runs only inside this
    // test's body, during the tap or step below.
    listen(upper, c.input, [&, lower] {
        log.push_back("upper");
        if (c.freeNode) {
            // The scene held the last reference, so this destroys the node while the delivery that
            // would have reached it is still going on.
            lower->removeFromParent();
        } else {
            // Here the node stays alive in the scene and only its listener goes, so the dispatcher
            // has to notice the removal itself.
            dispatcher.removeEventListenersForTarget(lower);
        }
        // Comes after the lower listener in this delivery: waits for the next.
        listen(scene.get(), c.input, [&log] { log.push_back("added"); });
    });

    if (c.input == Input::KeyReleased) {
        runner.keyRelease(KeyCode::Back);
        runner.step();
    } else {
        runner.tap(Vec2(5, 5));
    }
    // A single entry covers three rules: the upper handler ran once, the lower one was skipped,
    // and the listener added during the delivery was not called in it.
    EXPECT_EQ(log, (std::vector<std::string>{"upper"}));
}

// Four inputs, each with the node freed and with only the listener removed, make eight rows.
INSTANTIATE_TEST_SUITE_P(Inputs, EventDispatcherChange,
                         ::testing::Values(ChangeCase{"TouchBeganFreesNode", Input::TouchBegan, true},
                                           ChangeCase{"TouchBeganRemovesListener", Input::TouchBegan, false},
                                           ChangeCase{"TouchEndedFreesNode", Input::TouchEnded, true},
                                           ChangeCase{"TouchEndedRemovesListener", Input::TouchEnded, false},
                                           ChangeCase{"AllAtOnceFreesNode", Input::TouchesAllAtOnce, true},
                                           ChangeCase{"AllAtOnceRemovesListener", Input::TouchesAllAtOnce, false},
                                           ChangeCase{"KeyFreesNode", Input::KeyReleased, true},
                                           ChangeCase{"KeyRemovesListener", Input::KeyReleased, false}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// Input off: no listener hears anything, and released keys go to the one handler that is the way
// out; with input on again the listeners hear them and the handler does not.
class EventDispatcherOff : public engine::testing::EngineTest {};

TEST_F(EventDispatcherOff, KeysReachOnlyTheWayOutWhileInputIsOff) {
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    std::vector<std::string> log;
    listen(scene.get(), Input::KeyReleased, [&log] { log.push_back("listener"); });
    listen(scene.get(), Input::TouchBegan, [&log] { log.push_back("touch"); });
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    // Writes the key's number, so the log shows which key arrived as well as which path it took.
    dispatcher.setKeyHandlerWhileDisabled([&log](KeyCode key) { log.push_back("way out " + std::to_string(int(key))); });

    // Both listeners stay attached while input is off; only the switch keeps them silent.
    dispatcher.setEnabled(false);
    runner.tap(Vec2(5, 5));
    runner.keyRelease(KeyCode::Back);
    runner.step();
    // The tap left no entry at all, and the key went to the handler alone. 8 is the number of
    // KeyCode::Back.
    EXPECT_EQ(log, (std::vector<std::string>{"way out 8"}));

    dispatcher.setEnabled(true);
    runner.keyRelease(KeyCode::Menu);
    runner.step();
    // With input on, the same kind of event goes to the listener and the handler adds nothing, so
    // the log grows by exactly one entry.
    EXPECT_EQ(log, (std::vector<std::string>{"way out 8", "listener"}));

    // A reset forgets the handler: off again, keys are dropped.
    dispatcher.reset();
    dispatcher.setEnabled(false);
    runner.keyRelease(KeyCode::Back);
    runner.step();
    EXPECT_EQ(log.size(), 2u);
    // Input is switched on again because the dispatcher is a singleton that exists beyond this
    // test.
    dispatcher.setEnabled(true);
}


// Touches go top-most first, also after the tree has changed since the last touch: each row taps
// once, changes the scene one way, and taps again. Every listener claims the touch without
// swallowing it, so the log is the whole order.
struct OrderCase {
    std::string name;
    // Makes the one change of the row. `listenAs` is passed in so that a row can attach logging
    // listeners to nodes it creates.
    std::function<void(Scene& scene, Node& a, Node& b, const std::function<void(Node*, const std::string&)>& listenAs)>
        change;
    // The order expected from the second tap alone, as the log is cleared before the change.
    std::vector<std::string> after;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class EventDispatcherOrder : public engine::testing::EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EventDispatcherOrder, TouchesFollowTheDrawOrderAfterEachChange) {
    const OrderCase& c = GetParam();
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    runner.step();
    // The name is copied into the listener, while the log is shared by reference and must outlive
    // the taps.
    const auto listenAs = [&log](Node* node, const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&log, name](Touch*, Event*) {
            log.push_back(name);
            return true;
        };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
    };
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 0);
    scene->addChild(b, 1);
    listenAs(a, "a");
    listenAs(b, "b");

    // This tap is part of the test: it makes the dispatcher work out an order before the change.
    // Without it, an order kept too long would go unnoticed.
    runner.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    log.clear();
    c.change(*scene, *a, *b, listenAs);
    // Gives the change a frame to take effect before the second tap; the row that replaces the
    // scene needs it.
    runner.step();
    runner.tap(Vec2(5, 5));
    EXPECT_EQ(log, c.after);
}

// Each row starts from b (z 1) above a (z 0). Raising a to 2 or lowering b to -1 swaps them. A
// second listener on the same node comes after the one already there, hence a before a2.
INSTANTIATE_TEST_SUITE_P(
    Changes, EventDispatcherOrder,
    ::testing::Values(
        OrderCase{"ZOrderRaised", [](Scene&, Node& a, Node&, auto&) { a.setLocalZOrder(2); }, {"a", "b"}},
        OrderCase{"ReorderedByTheParent", [](Scene& scene, Node&, Node& b, auto&) { scene.reorderChild(&b, -1); },
                  {"a", "b"}},
        OrderCase{"ChildAddedOnTop",
                  [](Scene& scene, Node&, Node&, auto& listenAs) {
                      // At z 5 this child lies above b at 1 and a at 0, so it hears the touch
                      // first.
                      Node* c = Node::create();
                      scene.addChild(c, 5);
                      listenAs(c, "c");
                  },
                  {"c", "b", "a"}},
        OrderCase{"ChildAddedBelowItsParent",
                  [](Scene&, Node&, Node& b, auto& listenAs) {
                      Node* d = Node::create();
                      // At z -1 the child is drawn behind its parent b, but as part of b's subtree
                      // it is still in front of a, hence b, d, a.
                      b.addChild(d, -1);
                      listenAs(d, "d");
                  },
                  {"b", "d", "a"}},
        OrderCase{"ChildRemoved", [](Scene&, Node&, Node& b, auto&) { b.removeFromParent(); }, {"a"}},
        OrderCase{"ChildMovedUnderAnother",
                  [](Scene&, Node& a, Node& b, auto&) {
                      // Keeps the node alive between leaving one parent and joining the other,
                      // when no parent holds it. Its listener comes through the move and is then
                      // heard first, as a child at z 1 lies in front of its parent.
                      RefPtr<Node> held(&a);
                      a.removeFromParent();
                      b.addChild(&a, 1);
                  },
                  {"a", "b"}},
        OrderCase{"ListenerAdded", [](Scene&, Node& a, Node&, auto& listenAs) { listenAs(&a, "a2"); },
                  {"b", "a", "a2"}},
        OrderCase{"ListenerRemoved",
                  [](Scene&, Node&, Node& b, auto&) { EventDispatcher::getInstance().removeEventListenersForTarget(&b); },
                  {"a"}},
        OrderCase{"AnotherSceneRuns",
                  [](Scene&, Node&, Node&, auto& listenAs) {
                      Scene* next = Scene::create();
                      Node* c = Node::create();
                      next->addChild(c);
                      listenAs(c, "c");
                      // The old scene is still held by the test and keeps its listeners, yet
                      // neither a nor b may hear the touch, because that scene no longer runs.
                      Director::getInstance()->replaceScene(next);
                  },
                  {"c"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
