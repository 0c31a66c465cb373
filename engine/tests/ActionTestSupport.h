/*
 * Gives tests two observable actions: one that logs its progress values into a vector of the
 * caller, and one that calls a function when executed. Both creators hand the new object to the
 * autorelease pool, so the caller holds no reference of its own.
 */
#pragma once
// Small actions for testing the action machinery itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

namespace engine::testing {

// Records every update(t) it receives.
class ProbeInterval : public ActionInterval {
public:
    // The vector must outlive the action's updates; null means nothing is recorded.
    static ProbeInterval* create(float duration, std::vector<float>* updates) {
        auto* probe = new ProbeInterval();
        probe->initWithDuration(duration);
        probe->_updates = updates;
        probe->autorelease();
        return probe;
    }
    void update(float t) override {
        if (_updates) _updates->push_back(t);
    }

private:
    std::vector<float>* _updates = nullptr;
};

// Runs a function once.
class Call : public ActionInstant {
public:
    static Call* create(std::function<void()> fn) {
        auto* call = new Call();
        call->_fn = std::move(fn);
        call->autorelease();
        return call;
    }
    void execute() override { _fn(); }

private:
    std::function<void()> _fn;
};

}  // namespace engine::testing
