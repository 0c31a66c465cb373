#pragma once
#include "engine/ActionInterval.h"
#include "engine/RefPtr.h"

namespace engine {

// Runs its inner action `times` times; leftover time of one round flows into the next.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    void update(float t) override;
    bool init(FiniteTimeAction* action, unsigned times);

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

}  // namespace engine
