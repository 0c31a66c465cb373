#pragma once
#include "engine/ActionInstant.h"

namespace engine {

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    void execute() override;

private:
    ToggleVisibility() = default;
};

}  // namespace engine
