/*
 * Checks the lifetime rules of Singleton for a plain class and for a reference-counted one. Two
 * counting types show how many objects exist: get creates through the given factory, current only
 * looks, and reset gives the object up. For the counted type, reset must also end its scheduled
 * checks, while another holder may keep the object itself alive.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "app/Singleton.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"

namespace {

struct Plain {
    // Counts live objects, so a leak or an early deletion shows as a wrong number.
    static int alive;
    Plain() { ++alive; }
    ~Plain() { --alive; }
};
int Plain::alive = 0;

// Stands for a service that is the target of its own per-frame check.
struct Checked : engine::Ref {
    static int alive;
    Checked() { ++alive; }
    ~Checked() override { --alive; }
    void check(float) { ++checks; }
    int checks = 0;
};
int Checked::alive = 0;

class SingletonTest : public GameTest {
protected:
    void TearDown() override {
        // Both are dropped here even if a test failed half way, so the static counters start the
        // next test at zero.
        Singleton<Plain>::reset();
        Singleton<Checked>::reset();
        GameTest::TearDown();
    }
};

TEST_F(SingletonTest, MadeOnceOnFirstUseAndFreshAfterAReset) {
    int made = 0;
    // Counts its calls, which shows that get leaves the factory alone while an instance exists.
    auto make = [&made] {
        ++made;
        return new Plain();
    };
    EXPECT_EQ(Singleton<Plain>::current(), nullptr);
    Plain* first = Singleton<Plain>::get(make);
    EXPECT_EQ(Singleton<Plain>::get(make), first);
    EXPECT_EQ(Singleton<Plain>::current(), first);
    EXPECT_EQ(made, 1);
    Singleton<Plain>::reset();
    EXPECT_EQ(Plain::alive, 0);
    EXPECT_EQ(Singleton<Plain>::current(), nullptr);
    Singleton<Plain>::reset();  // nothing to drop
    Singleton<Plain>::get(make);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(Plain::alive, 1);
}

TEST_F(SingletonTest, AResetReferenceCountedObjectLosesItsChecksAndLivesWhileRetained) {
    Checked* service = Singleton<Checked>::get([] { return new Checked(); });
    engine::Scheduler& scheduler = engine::Scheduler::getInstance();
    const auto selector = engine::toSelector(&Checked::check);
    // An interval of 0 runs the check on every frame, so one step gives exactly one call.
    scheduler.schedule(service, selector, 0.f, engine::Scheduler::kRepeatForever, 0.f, false);
    runner.step();
    EXPECT_EQ(service->checks, 1);
    {
        // Holds a second reference, as a callback in progress would. Reset then gives up only the
        // singleton's own, and the object lives to the end of this block.
        engine::RefPtr<Checked> inCallback(service);
        Singleton<Checked>::reset();
        EXPECT_FALSE(scheduler.isScheduled(service, selector));
        EXPECT_EQ(Checked::alive, 1);
        runner.step();
        // Still 1 after another frame: the check was unscheduled although its target is alive.
        EXPECT_EQ(service->checks, 1);
    }
    EXPECT_EQ(Checked::alive, 0);
    EXPECT_NE(Singleton<Checked>::get([] { return new Checked(); }), nullptr);
    EXPECT_EQ(Checked::alive, 1);
}

}  // namespace
