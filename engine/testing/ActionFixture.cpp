/*
 * Collects log lines in the test's own list and supplies a default node for the actions it runs.
 * tick advances the action manager by hand, without a full frame.
 */
#include "ActionFixture.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"

namespace engine::testing {

void ActionFixture::SetUp() {
    EngineTest::SetUp();
    _previousSink = setLogSink([this](const LogLine& line) { logged.push_back(line); });
    node = Node::create();
}

void ActionFixture::TearDown() {
    node.reset();
    EngineTest::TearDown();
    // Restored last, so that lines logged during the engine's teardown are still collected.
    setLogSink(_previousSink);
}

Action* ActionFixture::run(Action* action, Node* target) {
    ActionManager::getInstance().addAction(action, target ? target : node.get(), false);
    return action;
}

void ActionFixture::tick(float dt) {
    ActionManager::getInstance().update(dt);
    AutoreleasePool::getInstance().drain();
}

}  // namespace engine::testing
