/*
 * Wraps a function as an action that calls it with the target node.
 */
#include "engine/CallFunc.h"

#include <utility>

#include "engine/Log.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    // Tested before wrapping: a lambda around an empty function is not itself empty, so make would
    // accept it and execute would throw.
    if (!function) return make(nullptr);
    return make([function = std::move(function)](Node*) { function(); });
}

CallFunc* CallFunc::make(TargetFunction function) {
    ENGINE_CHECK(function, "call of an empty function or a null object");
    if (!function) return nullptr;
    auto* call = new CallFunc(std::move(function));
    call->autorelease();
    return call;
}

CallFunc::CallFunc(TargetFunction function) : _function(std::move(function)) {}

void CallFunc::execute() { _function(getTarget()); }

}  // namespace engine
