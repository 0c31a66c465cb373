#pragma once
// Timers and per-frame updates. Targets are any reference-counted object; the scheduler keeps each
// target alive while it has schedules. A timer fires when its accumulated time reaches its interval,
// carrying the remainder, at most once per frame. Anything may be scheduled or unscheduled from
// inside a callback (the callback itself included, also replacing itself under its key); schedules
// added during an update first run in the next frame, and a target let go of during an update lives
// until the update ends.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    using Callback = std::function<void(float)>;
    using Selector = void (Ref::*)(float);

    static Scheduler& getInstance();
    // Drops every schedule (tests, and the director's reset).
    void reset();

    // Runs `selector` on `target` every `interval` seconds (0: every frame), `repeat` + 1 times,
    // the first time after `delay`. Scheduling a selector again only updates its timing.
    void schedule(Ref* target, Selector selector, float interval, unsigned repeat, float delay, bool paused);
    void schedule(Ref* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, Selector selector);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, Selector selector) const;
    bool isScheduled(const Ref* target, const std::string& key) const;

    // The per-frame update of a target; per-frame updates run before the timers, in order of arrival.
    void scheduleUpdate(Ref* target, Callback callback, bool paused);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

    // Live schedules, and targets kept alive by them (leak checks).
    size_t getEntryCount() const;
    size_t getTargetCount() const { return _targets.size(); }
    // Whether the scheduler holds a reference to `target` (it has schedules, or had them this frame).
    bool holds(const Ref* target) const { return _targets.count(target) != 0; }

private:
    struct Entry;
    Scheduler();
    Entry* find(const Ref* target, Selector selector, const std::string& key, bool perFrame) const;
    void add(std::unique_ptr<Entry> entry, bool paused);
    void remove(Entry* entry);
    void purge();
    void fire(Entry* entry, float dt);

    std::vector<std::unique_ptr<Entry>> _entries;
    struct TargetState {
        bool paused = false;
        unsigned entries = 0;
    };
    std::unordered_map<const Ref*, TargetState> _targets;
    bool _updating = false;
    bool _needsPurge = false;
    Entry* _firing = nullptr;
    std::vector<Callback> _retired;  // replaced while running; freed once the callback returns
};

template <typename T>
Scheduler::Selector toSelector(void (T::*selector)(float)) {
    return static_cast<Scheduler::Selector>(selector);
}

}  // namespace engine
