/*
 * Checks reference counting, the autorelease pool, two-phase creation and the failed-check log.
 * Objects bump a counter in their destructors, so a test sees the moment of deletion without
 * touching freed memory. The pool and the log sink are shared by the process, so tests drain the
 * pool and put the sink back themselves.
 */
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace {

// The counter belongs to the test and must outlive the object, since the destructor writes through
// the pointer.
class Counted : public engine::Ref {
public:
    explicit Counted(int* deletions) : _deletions(deletions) {}
    ~Counted() override { ++*_deletions; }

private:
    int* _deletions;
};

class Failing : public engine::Ref {
public:
    static int destroyed;
    ~Failing() override { ++destroyed; }
    bool init(bool succeed) { return succeed; }
};
int Failing::destroyed = 0;

}  // namespace

TEST(Ref, LastReleaseDeletes) {
    int deletions = 0;
    auto* object = new Counted(&deletions);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(deletions, 0);
    object->release();
    EXPECT_EQ(deletions, 1);
}

TEST(Ref, AutoreleaseWaitsForDrain) {
    int deletions = 0;
    auto* object = new Counted(&deletions);
    object->autorelease();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(object));
    EXPECT_EQ(deletions, 0);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deletions, 1);
}

TEST(Ref, RetainedObjectSurvivesDrain) {
    int deletions = 0;
    engine::RefPtr<Counted> held;
    {
        auto* object = new Counted(&deletions);
        object->autorelease();
        // The count goes from 1, owned by the pool, to 2; the drain takes it back to 1 and reset()
        // to 0.
        held = object;
    }
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deletions, 0);
    held.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(Ref, TwoPhaseCreateDeletesOnFailedInit) {
    // The counter is static and keeps its value between tests, so it starts from zero here.
    Failing::destroyed = 0;
    // A failed init deletes the object at once, without waiting for a drain.
    EXPECT_EQ(engine::createObject<Failing>(false), nullptr);
    EXPECT_EQ(Failing::destroyed, 1);
    Failing* made = engine::createObject<Failing>(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(made));
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Failing::destroyed, 2);
}

TEST(Log, FailedCheckLogsPlaceAndContinues) {
    std::vector<engine::LogLine> lines;
    auto previous = engine::setLogSink([&](const engine::LogLine& l) { lines.push_back(l); });
    bool reachedEnd = false;
    ENGINE_CHECK(1 + 1 == 3, "arithmetic is off");
    reachedEnd = true;
    // Restored before the assertions, because ASSERT_EQ may leave the test early while the sink
    // still refers to a local vector.
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].message.find("arithmetic is off"), std::string::npos);
    EXPECT_NE(lines[0].message.find("RefTest.cpp"), std::string::npos);
    EXPECT_NE(lines[0].message.find("line"), std::string::npos);
    EXPECT_TRUE(reachedEnd);
}
