#pragma once
// The one way the game keeps a process-wide object. A class's own getInstance() hands its maker to
// get(), which makes the object on first use; the object then lives until the process ends (it is
// never destroyed at exit, so nothing meets it half torn down). A class's resetInstance() calls
// reset(), which drops it so that the next getInstance() makes a fresh one: tests start each case
// that way. An engine reference-counted object (a service that is the target of its own per-frame
// checks) loses those checks and is released rather than deleted, so a caller that retained it
// for the length of a callback keeps it alive until then.
#include <type_traits>
#include <utility>

#include "engine/Ref.h"
#include "engine/Scheduler.h"

template <typename T>
class Singleton {
public:
    // `make` returns a new object (it may reach the class's private constructor).
    template <typename Make>
    static T* get(Make&& make) {
        T*& object = slot();
        if (!object) object = make();
        return object;
    }

    // The object, or null when none has been made since the last reset.
    static T* current() { return slot(); }

    static void reset() {
        T* object = std::exchange(slot(), nullptr);
        if (!object) return;
        if constexpr (std::is_base_of_v<engine::Ref, T>) {
            engine::Scheduler::getInstance().unscheduleAllForTarget(object);
            object->release();
        } else {
            delete object;
        }
    }

private:
    static T*& slot() {
        static T* object = nullptr;
        return object;
    }
};
