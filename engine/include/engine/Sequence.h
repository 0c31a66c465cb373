#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/RefPtr.h"

namespace engine {

// Runs its actions one after the other. Leftover time of a finished step flows into the next within
// the same tick, so every zero-duration step that is reached runs in that tick, in order.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    void update(float t) override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace engine
