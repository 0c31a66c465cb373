/*
 * Saves a variable's value before changing it, and tells an unset variable from an empty one so
 * that it can be unset again.
 */
#include "ScopedEnv.h"

#include <cstdlib>

namespace engine::testing {

ScopedEnv::ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _previous = old;
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (_previous) {
        setenv(_name.c_str(), _previous->c_str(), 1);
    } else {
        unsetenv(_name.c_str());
    }
}

}  // namespace engine::testing
