#pragma once
#include "engine/ActionInstant.h"

namespace engine {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    void execute() override;

private:
    Show() = default;
};

}  // namespace engine
