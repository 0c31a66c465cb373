/*
 * Flips the target's visibility on each execution, so a second run restores the first state.
 */
#include "engine/ToggleVisibility.h"

#include "engine/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

void ToggleVisibility::execute() { getTarget()->setVisible(!getTarget()->isVisible()); }

}  // namespace engine
