/*
 * Makes its target node invisible when executed; create returns it autoreleased.
 */
#include "engine/Hide.h"

#include "engine/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::execute() { getTarget()->setVisible(false); }

}  // namespace engine
