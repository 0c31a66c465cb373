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
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    bool isRunning() const { return _target != nullptr; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

private:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

}  // namespace engine
