/*
 * Checks that a handler can take away a listener which is still waiting for the same input. Two
 * nodes listen, the upper one hears first, and its handler frees the lower node or removes its
 * listener, then adds a new one. The parameter picks the kind of input and the way of removal, and
 * the log shows who was called. A second fixture covers the dispatcher while it is switched off,
 * when released keys go to a single handler.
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

// The first two share one listener type and differ in the callback that reports; the other two
// have a type each.
enum class Input { TouchBegan, TouchEnded, TouchesAllAtOnce, KeyReleased };

struct ChangeCase {
    std::string name;
    Input input;
    // How the upper handler gets rid of the lower listener: by freeing its node, or by removing it.
    bool freeNode;
};
// The test framework finds this by overload and prints the name of a failing case instead of its
// raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Attaches a listener of the kind `input` is delivered to, calling `handle` on that input.
void listen(Node* node, Input input, const std::function<void()>& handle) {
    EventListener* listener = nullptr;
    if (input == Input::TouchBegan || input == Input::TouchEnded) {
        auto* oneByOne = EventListenerTouchOneByOne::create();
        // Captures by value, because the listener outlives this call while handle is a reference
        // to the caller's function.
        oneByOne->onTouchBegan = [=](Touch*, Event*) {
            if (input == Input::TouchBegan) handle();
            // Takes the touch for both kinds of input, so the TouchEnded cases go on to get its
            // end.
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
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
}

class EventDispatcherChange : public engine::testing::EngineTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EventDispatcherChange, ListenerTakenAwayByAnEarlierHandlerIsNotCalled) {
    const ChangeCase& c = GetParam();
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    // Makes the scene the running one before nodes and listeners are added to it.
    runner.step();
    // Plain pointers on purpose: a RefPtr here would keep the lower node alive after its removal,
    // and the cases that free it would prove nothing.
    Node* upper = Node::create();
    Node* lower = Node::create();
    lower->setName("lower");
    // The higher order puts this node in front, so its listener is served before the lower one.
    scene->addChild(upper, 1);
    scene->addChild(lower, 0);
    AutoreleasePool::getInstance().drain();  // the scene alone owns both

    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    // Reads the node's name when called, so a call made after the node was freed would touch dead
    // memory and not merely add a log entry.
    listen(lower, c.input, [lower, &log] { log.push_back(lower->getName()); });
    listen(upper, c.input, [&, lower] {
        log.push_back("upper");
        if (c.freeNode) {
            // Drops the last reference, so the node is destroyed while the delivery is still under
            // way.
            lower->removeFromParent();
        } else {
            dispatcher.removeEventListenersForTarget(lower);
        }
        // Comes after the lower listener in this delivery: waits for the next.
        listen(scene.get(), c.input, [&log] { log.push_back("added"); });
    });

    // A key release waits for a step, whereas tap runs its own two frames, one for the press and
    // one for the release.
    if (c.input == Input::KeyReleased) {
        runner.keyRelease(KeyCode::Back);
        runner.step();
    } else {
        runner.tap(Vec2(5, 5));
    }
    // A single entry means that neither the removed listener nor the one added during the delivery
    // was called.
    EXPECT_EQ(log, (std::vector<std::string>{"upper"}));
}

// Four kinds of input times two ways of removal give the eight cases.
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
    dispatcher.setKeyHandlerWhileDisabled([&log](KeyCode key) { log.push_back("way out " + std::to_string(int(key))); });

    dispatcher.setEnabled(false);
    // The tap must leave no trace: touches are dropped while input is off and are not passed to
    // the key handler.
    runner.tap(Vec2(5, 5));
    runner.keyRelease(KeyCode::Back);
    runner.step();
    // The 8 is the numeric value of KeyCode::Back, which the handler writes into the log.
    EXPECT_EQ(log, (std::vector<std::string>{"way out 8"}));

    dispatcher.setEnabled(true);
    runner.keyRelease(KeyCode::Menu);
    runner.step();
    // The Menu key adds the listener's entry and no second one from the handler.
    EXPECT_EQ(log, (std::vector<std::string>{"way out 8", "listener"}));

    // A reset forgets the handler: off again, keys are dropped.
    dispatcher.reset();
    dispatcher.setEnabled(false);
    runner.keyRelease(KeyCode::Back);
    runner.step();
    EXPECT_EQ(log.size(), 2u);
    // The dispatcher is shared by the process, so it is not left switched off.
    dispatcher.setEnabled(true);
}

}  // namespace
