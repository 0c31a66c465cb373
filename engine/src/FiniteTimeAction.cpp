/*
 * Clears the done flag on start, so an action can run again.
 */
#include "engine/FiniteTimeAction.h"

namespace engine {

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

}  // namespace engine
