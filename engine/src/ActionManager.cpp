#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Singleton.h"

namespace engine {

// Held by unique_ptr, so a reference to an entry stays valid when _entries grows during an update.
struct ActionManager::TargetEntry {
    Node* target = nullptr;             // retained while the entry exists
    std::vector<Action*> actions;       // retained; null slots are removed actions awaiting purge
    std::vector<Action*> pending;       // added during an update; join `actions` after it
    bool paused = false;

    size_t liveCount() const {
        return pending.size() + static_cast<size_t>(std::count_if(actions.begin(), actions.end(),
                                                                  [](Action* a) { return a != nullptr; }));
    }
};

ActionManager& ActionManager::getInstance() {
    // Never dropped: nodes reach it while they are destroyed, even by its own reset.
    return *Singleton<ActionManager>::get([] { return new ActionManager(); });
}

ActionManager::ActionManager() = default;

// Stops and releases all actions but keeps the manager itself. Called inside an update, it leaves
// the emptied entries for the purge at the end of that update.
void ActionManager::reset() {
    for (auto& entry : _entries) {
        for (size_t i = 0; i < entry->actions.size(); ++i) detach(*entry, i);
        for (Action* action : entry->pending) action->release();
        entry->pending.clear();
    }
    purge();
}

ActionManager::TargetEntry* ActionManager::entryFor(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_CHECK(action && target, "addAction needs an action and a target");
    if (!action || !target) return;
    TargetEntry* entry = entryFor(target);
    if (!entry) {
        auto created = std::make_unique<TargetEntry>();
        created->target = target;
        created->paused = paused;
        target->retain();
        entry = created.get();
        _byTarget[target] = entry;
        _entries.push_back(std::move(created));
    }
    action->retain();
    if (_updating) {
        entry->pending.push_back(action);
        _hasPending = true;
    } else {
        entry->actions.push_back(action);
    }
}

void ActionManager::detach(TargetEntry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    _needsPurge = true;
    if (action->isRunning()) action->stop();
    // The action taking its step is let go of when its step returns, not under its feet.
    if (action == _stepping) {
        ++_lettingGoOfStepping;
        return;
    }
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : _entries) {
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i] == action) {
                detach(*entry, i);
                purge();
                return;
            }
        }
        // A pending action has not been started by the manager, so it is released without stop().
        // Erasing is fine here because update() does not iterate over pending while callbacks run.
        auto it = std::find(entry->pending.begin(), entry->pending.end(), action);
        if (it != entry->pending.end()) {
            entry->pending.erase(it);
            action->release();
            purge();
            return;
        }
    }
}

// Removes the first match, looking through the active actions before the pending ones; others with
// the same tag stay.
void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = entryFor(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            detach(*entry, i);
            purge();
            return;
        }
    }
    for (auto it = entry->pending.begin(); it != entry->pending.end(); ++it) {
        if ((*it)->getTag() == tag) {
            Action* action = *it;
            entry->pending.erase(it);
            action->release();
            purge();
            return;
        }
    }
}

// A target without an entry is ignored, which is also what a node meets when its destructor calls
// this after purge() has dropped its entry.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = entryFor(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) detach(*entry, i);
    for (Action* action : entry->pending) action->release();
    entry->pending.clear();
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetEntry* entry = entryFor(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    for (Action* action : entry->pending) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

// Counts pending actions too, and those of a paused target, but not the null slots.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetEntry* entry = entryFor(target);
    return entry ? entry->liveCount() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = entryFor(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    const size_t targetCount = _entries.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TargetEntry& entry = *_entries[t];
        if (entry.paused) continue;
        for (size_t i = 0; i < entry.actions.size(); ++i) {
            Action* action = entry.actions[i];
            if (!action) continue;
            // A callback inside the step may stop this very action: the manager's own reference
            // then goes when the step is over (see detach), which spares a hold and a release of
            // every action each tick.
            _stepping = action;
            if (!action->isRunning()) action->startWithTarget(entry.target);
            action->step(dt);
            _stepping = nullptr;
            if (entry.actions[i] == action && action->isDone()) detach(entry, i);
            for (; _lettingGoOfStepping > 0; --_lettingGoOfStepping) action->release();
            if (entry.paused) break;
        }
    }
    _updating = false;
    // Most frames start nothing new either: no pass over the entries then.
    if (_hasPending) {
        _hasPending = false;
        for (auto& entry : _entries) {
            entry->actions.insert(entry->actions.end(), entry->pending.begin(), entry->pending.end());
            entry->pending.clear();
        }
    }
    // Most frames take nothing out: no pass over the entries then.
    if (_needsPurge) purge();
}

// During an update it just sets the flag, since erasing would shift the slots and entries being
// iterated; update() calls it again when the loop is over.
void ActionManager::purge() {
    if (_updating) {
        _needsPurge = true;
        return;
    }
    _needsPurge = false;
    std::vector<Node*> released;
    std::vector<std::unique_ptr<TargetEntry>> kept;
    kept.reserve(_entries.size());
    for (auto& entry : _entries) {
        entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                             entry->actions.end());
        if (entry->actions.empty() && entry->pending.empty()) {
            // The lookup goes before the target is released, so a call from the target's
            // destructor finds no entry and returns.
            _byTarget.erase(entry->target);
            released.push_back(entry->target);
        } else {
            kept.push_back(std::move(entry));
        }
    }
    _entries.swap(kept);
    // A released target may be destroyed and stop actions again from its destructor: do it last.
    for (Node* target : released) target->release();
}

}  // namespace engine
