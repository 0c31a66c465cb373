#pragma once
#include "engine/ActionInstant.h"

namespace engine {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void execute() override;

private:
    Hide() = default;
};

}  // namespace engine
