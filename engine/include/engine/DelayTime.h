#pragma once
#include "engine/ActionInterval.h"

namespace engine {

// Does nothing for its duration; a pause between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float) override {}

private:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

}  // namespace engine
