/*
 * Makes its target node visible in one call, as an autoreleased action.
 */
#include "engine/Show.h"

#include "engine/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::execute() { getTarget()->setVisible(true); }

}  // namespace engine
