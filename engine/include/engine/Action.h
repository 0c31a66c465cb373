#pragma once
// Base of everything a node can run. The action manager starts an action at the first tick after
// `runAction` and steps it once per tick until it is done; `stop` detaches it from its target, and
// composite actions check for that after every inner step so that a stopped sequence never runs its
// later steps.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // A flag, not a virtual call: the manager and the composites ask it after every step. An action
    // that ends marks itself done; one that never ends never does. Starting clears it.
    bool isDone() const { return _done; }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    bool isRunning() const { return _target != nullptr; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    void markDone() { _done = true; }

private:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
    bool _done = false;
};

}  // namespace engine
