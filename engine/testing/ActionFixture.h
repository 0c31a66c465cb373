#pragma once
// Fixture for tests of single actions: a fresh engine per test (see EngineTest), a node held by the
// test, ticks of the action manager alone, of any length, and the log lines the test caused.
#include <vector>

#include "EngineTest.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {
class Action;
}

namespace engine::testing {

class ActionFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `action` on `target` (the fixture's node by default) from the next tick.
    Action* run(Action* action, Node* target = nullptr);
    // One action tick of `dt` seconds; the pool then drains, as at the end of a frame.
    void tick(float dt);

    RefPtr<Node> node;
    std::vector<LogLine> logged;

private:
    LogSink _previousSink;
};

}  // namespace engine::testing
