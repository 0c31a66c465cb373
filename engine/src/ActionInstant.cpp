/*
 * Runs execute() once, on the first advance, and hands back all of dt because it uses no time.
 */
#include "engine/ActionInstant.h"

namespace engine {

float ActionInstant::advance(float dt) {
    if (!isDone()) {
        markDone();
        execute();
    }
    return dt;
}

}  // namespace engine
