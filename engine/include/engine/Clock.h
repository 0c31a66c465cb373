#pragma once
// Time of day for code that reads it. Tests set a virtual start; the clock then follows the
// director's virtual time, so it is deterministic.

namespace engine {

struct TimeOfDay {
    long seconds = 0;
    long microseconds = 0;
};

class Clock {
public:
    static TimeOfDay now();
    static void setVirtualStart(const TimeOfDay& start);
    static void useSystemTime();
    static bool isVirtual();
};

}  // namespace engine
