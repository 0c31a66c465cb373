#pragma once
#include "engine/ActionInterval.h"
#include "engine/RefPtr.h"

namespace engine {

// Runs an interval action on an eased clock: the inner action gets update(ease(t)). The ends stay
// exact, so an eased action finishes exactly where the plain one does; in between the value may
// leave [0, 1] and the action overshoot.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) final;

protected:
    explicit ActionEase(ActionInterval* action);
    // Logs a missing action; the subclasses' create returns null then.
    static bool accepts(const ActionInterval* action);
    virtual float ease(float t) const = 0;

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
