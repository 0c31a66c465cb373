#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"

namespace {

class HeadlessRunnerTest : public engine::testing::EngineTest {};

// The observer is what lets the headless game take a picture in the middle of a level that a player
// plays by driving the clock itself: it must see each frame, once, after it has run.
TEST_F(HeadlessRunnerTest, TheFrameObserverSeesEachFrameOnceAfterItRan) {
    struct Case {
        const char* name;
        std::function<void(engine::HeadlessRunner&)> drive;
        size_t frames;
    };
    const Case cases[] = {
        {"step", [](engine::HeadlessRunner& r) { r.step(3); }, 3},
        {"advance", [](engine::HeadlessRunner& r) { r.advance(0.5f); }, 30},
        {"tap", [](engine::HeadlessRunner& r) { r.tap(engine::Vec2(10, 10)); }, 2},
        {"runUntil", [](engine::HeadlessRunner& r) {
             r.runUntil([] { return engine::Director::getInstance()->getFrameCount() >= 4; }, 1.f);
         }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::resetInstance();
        engine::Director* director = engine::Director::getInstance();
        std::vector<unsigned long> seen;
        runner.setFrameObserver([&] { seen.push_back(director->getFrameCount()); });
        c.drive(runner);
        std::vector<unsigned long> expected;
        for (unsigned long i = 1; i <= c.frames; ++i) expected.push_back(i);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(HeadlessRunnerTest, AnEmptyObserverRemovesTheOldOne) {
    int calls = 0;
    runner.setFrameObserver([&calls] { ++calls; });
    runner.step();
    runner.setFrameObserver({});
    runner.step(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
