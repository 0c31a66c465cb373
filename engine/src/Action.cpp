/*
 * Binds an action to its target and lets go on stop.
 */
#include "engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    _done = false;
}

void Action::stop() { _target = nullptr; }

}  // namespace engine
