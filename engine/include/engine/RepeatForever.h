#pragma once
#include "engine/Action.h"
#include "engine/RefPtr.h"

namespace engine {

class FiniteTimeAction;

// Restarts its inner action whenever it ends, at most once per tick: the time left over is carried
// (modulo the inner duration), so a tiny inner duration never loops thousands of times in one tick.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

private:
    RefPtr<FiniteTimeAction> _inner;
};

}  // namespace engine
