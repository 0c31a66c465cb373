#pragma once
// Runs the actions of every node. It keeps each target alive while the target has actions.
// `runAction` does nothing synchronously: an action starts and takes its first step at the next
// tick, and one added during a tick waits for the following one. Targets are updated in the order
// in which they first got an action. Stopping actions or removing the target from inside a callback
// of that target's own running action is safe.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& getInstance();
    void reset();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Not re-entrant: no action's step runs the manager's update again.
    void update(float dt);

    // Targets kept alive by their actions (leak checks).
    size_t getTargetCount() const { return _byTarget.size(); }
    // Whether it holds a reference to `target` (it has actions, or had them this frame).
    bool holds(const Node* target) const { return _byTarget.count(target) != 0; }

private:
    struct TargetEntry;
    ActionManager();
    TargetEntry* entryFor(const Node* target) const;
    void detach(TargetEntry& entry, size_t index);
    void purge();

    std::vector<std::unique_ptr<TargetEntry>> _entries;
    std::unordered_map<const Node*, TargetEntry*> _byTarget;
    bool _updating = false;
    // An action was taken out during the update: its slot, and maybe its entry, go at its end.
    bool _needsPurge = false;
    // Some action was added during an update and waits in an entry's `pending`.
    bool _hasPending = false;
    // The action taking its step, and how many of the manager's references to it were taken away
    // during the step (released when it returns).
    Action* _stepping = nullptr;
    unsigned _lettingGoOfStepping = 0;
};

}  // namespace engine
