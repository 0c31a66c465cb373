#pragma once
#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

// Calls a function when reached. The member-selector forms do not retain their object: it must
// outlive the action (stop the action before destroying it).
class CallFunc : public ActionInstant {
public:
    // Null for an empty function.
    static CallFunc* create(std::function<void()> function);

    template <typename Object, typename T>
    static CallFunc* create(Object* object, void (T::*selector)()) {
        T* receiver = object;
        if (!receiver || !selector) return make(nullptr);
        return make([receiver, selector](Node*) { (receiver->*selector)(); });
    }
    // The selector gets the action's target.
    template <typename Object, typename T>
    static CallFunc* create(Object* object, void (T::*selector)(Node*)) {
        T* receiver = object;
        if (!receiver || !selector) return make(nullptr);
        return make([receiver, selector](Node* target) { (receiver->*selector)(target); });
    }
    // The selector gets the action's target and `data`.
    template <typename Object, typename T>
    static CallFunc* create(Object* object, void (T::*selector)(Node*, void*), void* data) {
        T* receiver = object;
        if (!receiver || !selector) return make(nullptr);
        return make([receiver, selector, data](Node* target) { (receiver->*selector)(target, data); });
    }

    void execute() override;

private:
    using TargetFunction = std::function<void(Node*)>;
    static CallFunc* make(TargetFunction function);
    explicit CallFunc(TargetFunction function);

    TargetFunction _function;
};

}  // namespace engine
