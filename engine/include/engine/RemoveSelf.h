#pragma once
#include "engine/ActionInstant.h"

namespace engine {

// Removes the target from its parent; with cleanup (the default) the target's actions and
// schedules stop too, this one included, so nothing after it in a sequence runs.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    void execute() override;

private:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}

    bool _cleanup;
};

}  // namespace engine
