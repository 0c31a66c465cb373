/*
 * Calls back targets once per frame or on timers, driven by update(). Entries live in one list in
 * order of arrival, while a map holds each target's entry count and pause flag. A target is
 * retained with its first entry and released when its last is purged. During an update, removals
 * only mark entries and additions wait for the next frame, so callbacks may schedule and
 * unschedule freely; the purge afterwards frees what was marked.
 */
#include "engine/Scheduler.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Singleton.h"

namespace engine {

// One scheduled call in one of three shapes: a selector timer, a keyed callback timer, or a
// per-frame callback.
struct Scheduler::Entry {
    Ref* target = nullptr;
    Selector selector = nullptr;
    std::string key;
    Callback callback;
    bool perFrame = false;
    double interval = 0.0;
    unsigned repeat = kRepeatForever;
    double delay = 0.0;
    double elapsed = 0.0;
    bool waitingForDelay = false;
    unsigned timesFired = 0;
    bool removed = false;
    bool fresh = true;  // added during an update: first runs in the next frame

    void fire(float dt) {
        if (selector) {
            (target->*selector)(dt);
        } else if (callback) {
            callback(dt);
        }
    }
    bool matches(const Ref* t, Selector s, const std::string& k, bool update) const {
        // A removed entry no longer matches, so the same target and key can be scheduled anew
        // before the old entry is freed.
        if (removed || target != t || perFrame != update) return false;
        // Per-frame entries match on the target alone, which limits each target to one.
        if (update) return true;
        return s ? selector == s : (!selector && key == k);
    }
};

Scheduler& Scheduler::getInstance() {
    // Never dropped: nodes reach it while they are destroyed, even by its own reset.
    return *Singleton<Scheduler>::get([] { return new Scheduler(); });
}

Scheduler::Scheduler() = default;

void Scheduler::reset() {
    for (auto& entry : _entries) {
        if (!entry->removed) remove(entry.get());
    }
    purge();
    _targets.clear();
}

Scheduler::Entry* Scheduler::find(const Ref* target, Selector selector, const std::string& key,
                                  bool perFrame) const {
    for (const auto& entry : _entries) {
        if (entry->matches(target, selector, key, perFrame)) return entry.get();
    }
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Entry> entry, bool paused) {
    TargetState& state = _targets[entry->target];
    // The paused argument counts only for a target's first entry; later ones follow the state the
    // target already has.
    if (state.entries == 0) {
        entry->target->retain();
        state.paused = paused;
    }
    ++state.entries;
    entry->fresh = _updating;
    _entries.push_back(std::move(entry));
}

void Scheduler::schedule(Ref* target, Selector selector, float interval, unsigned repeat, float delay,
                         bool paused) {
    ENGINE_CHECK(target && selector, "schedule needs a target and a selector");
    if (!target || !selector) return;
    // Scheduling again changes the live timer in place. Its elapsed time and timesFired carry on,
    // and the new delay matters only if the first wait is not over.
    if (Entry* existing = find(target, selector, {}, false)) {
        existing->interval = interval;
        existing->repeat = repeat;
        existing->delay = delay;
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->selector = selector;
    entry->interval = interval;
    entry->repeat = repeat;
    entry->delay = delay;
    entry->waitingForDelay = delay > 0.f;
    add(std::move(entry), paused);
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    ENGINE_CHECK(target && callback, "schedule needs a target and a callback");
    if (!target || !callback) return;
    if (Entry* existing = find(target, nullptr, key, false)) {
        existing->interval = interval;
        existing->repeat = repeat;
        existing->delay = delay;
        // The callback being replaced may be the one running now: it lives until it returns.
        if (existing == _firing) _retired.push_back(std::move(existing->callback));
        existing->callback = std::move(callback);
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = interval;
    entry->repeat = repeat;
    entry->delay = delay;
    entry->waitingForDelay = delay > 0.f;
    add(std::move(entry), paused);
}

void Scheduler::scheduleUpdate(Ref* target, Callback callback, bool paused) {
    // A second request for the same target is ignored, and the first callback stays.
    if (!target || find(target, nullptr, {}, true)) return;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->perFrame = true;
    add(std::move(entry), paused);
}

void Scheduler::remove(Entry* entry) {
    // Only marked: the entry may be running right now; purge() frees it after the update.
    entry->removed = true;
    _needsPurge = true;
}

void Scheduler::unschedule(Ref* target, Selector selector) {
    if (Entry* entry = find(target, selector, {}, false)) remove(entry);
    if (!_updating) purge();
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Entry* entry = find(target, nullptr, key, false)) remove(entry);
    if (!_updating) purge();
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (Entry* entry = find(target, nullptr, {}, true)) remove(entry);
    if (!_updating) purge();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    // Most nodes that go have no schedule: no scan for them.
    if (_targets.find(target) == _targets.end()) return;
    for (auto& entry : _entries) {
        if (!entry->removed && entry->target == target) remove(entry.get());
    }
    if (!_updating) purge();
}

size_t Scheduler::getEntryCount() const {
    size_t count = 0;
    // Entries marked during an update stay in the list until the purge, so they are left out here.
    for (const auto& entry : _entries) count += entry->removed ? 0 : 1;
    return count;
}

bool Scheduler::isScheduled(const Ref* target, Selector selector) const {
    return find(target, selector, {}, false) != nullptr;
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return find(target, nullptr, key, false) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = _targets.find(target);
    // The flag lives with the target's entries: pausing a target that has none leaves no trace.
    if (it != _targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

void Scheduler::update(float dt) {
    _updating = true;
    for (auto& entry : _entries) entry->fresh = false;
    // Per-frame updates first, then timers, each in order of arrival. Indexing (not iterators)
    // because callbacks may append entries.
    for (int pass = 0; pass < 2; ++pass) {
        const bool perFramePass = pass == 0;
        for (size_t i = 0; i < _entries.size(); ++i) {
            // The list holds pointers, so this one stays valid even if a callback makes the list
            // grow.
            Entry* entry = _entries[i].get();
            // Tested as each entry's turn comes, so a callback that removes or pauses a later
            // target takes effect within the same frame.
            if (entry->removed || entry->fresh || entry->perFrame != perFramePass ||
                isTargetPaused(entry->target)) {
                continue;
            }
            if (entry->perFrame) {
                fire(entry, dt);
                continue;
            }
            entry->elapsed += dt;
            // A delay replaces the first interval: with delay 2 and interval 1 the timer is due at
            // 2, 3, 4 and so on.
            const double due = entry->waitingForDelay ? entry->delay : entry->interval;
            if (entry->elapsed < due) continue;
            // The overshoot is kept so that timers do not drift: interval 1 reached at 1.2 starts
            // the next wait at 0.2.
            entry->elapsed -= due;
            entry->waitingForDelay = false;
            // At most once per frame: a timer faster than the frame keeps only a remainder below its interval.
            if (entry->interval > 0.0 && entry->elapsed >= entry->interval) {
                // For interval 0.1 and a frame of 0.35, 0.25 is left after the subtraction and
                // 0.05 after fmod, with a single call.
                entry->elapsed = std::fmod(entry->elapsed, entry->interval);
            } else if (entry->interval <= 0.0) {
                entry->elapsed = 0.0;
            }
            ++entry->timesFired;
            // repeat counts the calls after the first, so 2 means three calls. The entry is marked
            // before its last call, so a callback that schedules the same key gets a new entry
            // instead of changing this finished one.
            if (entry->repeat != kRepeatForever && entry->timesFired > entry->repeat) remove(entry);
            // The callback receives the frame's dt, not the time since its last call.
            fire(entry, dt);
        }
    }
    _updating = false;
    purge();
}

void Scheduler::fire(Entry* entry, float dt) {
    // Lets schedule() see that a callback it replaces is still running; such callbacks wait in
    // _retired until the call has returned.
    _firing = entry;
    entry->fire(dt);
    _firing = nullptr;
    _retired.clear();
}

void Scheduler::purge() {
    // Freeing entries during an update could destroy the callback that is running.
    if (!_needsPurge || _updating) return;
    _needsPurge = false;
    std::vector<Ref*> released;
    std::vector<std::unique_ptr<Entry>> kept;
    kept.reserve(_entries.size());
    for (auto& entry : _entries) {
        if (!entry->removed) {
            kept.push_back(std::move(entry));
            continue;
        }
        auto it = _targets.find(entry->target);
        // A target with two removed entries counts down 2, 1, 0 and is queued for release once.
        if (it != _targets.end() && --it->second.entries == 0) {
            _targets.erase(it);
            released.push_back(entry->target);
        }
    }
    _entries.swap(kept);
    // Releasing may destroy a target whose destructor unschedules again: do it last.
    for (Ref* target : released) target->release();
}

}  // namespace engine
