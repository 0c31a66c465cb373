#pragma once
// The one way the engine and the game keep a process-wide object. A class's own getInstance() hands
// its maker to get(), which makes the object on first use; the object then lives until the process
// ends and is never destroyed at exit, so nothing meets it half torn down. A class's resetInstance()
// calls reset(), which drops it so that the next getInstance() makes a fresh one: tests start each
// case that way. A reference-counted object (a cache or service that is the target of its own
// per-frame checks) loses those checks and is released rather than deleted, so a caller that retained
// it for the length of a callback keeps it alive until then.
//
// An object that must finish its work when the process ends (join a thread, flush a store) asks for
// that once with resetAtExit(its resetInstance).
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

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
        if constexpr (std::is_base_of_v<Ref, T>) {
            Scheduler::getInstance().unscheduleAllForTarget(object);
            object->release();
        } else {
            delete object;
        }
    }

    // Runs `resetInstance` when the process exits normally; later calls change nothing.
    static void resetAtExit(void (*resetInstance)()) {
        static const bool registered = std::atexit(resetInstance) == 0;
        (void)registered;
    }

private:
    static T*& slot() {
        static T* object = nullptr;
        return object;
    }
};

}  // namespace engine
