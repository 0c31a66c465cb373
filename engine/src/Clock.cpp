/*
 * Gives the time of day, from the system or from a set start plus the director's total time. In
 * virtual mode time moves only as frames run.
 */
#include "engine/Clock.h"

#include <sys/time.h>

#include <cmath>

#include "engine/Director.h"

namespace engine {
namespace {
bool g_virtual = false;
TimeOfDay g_start;
}  // namespace

TimeOfDay Clock::now() {
    if (!g_virtual) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        return {static_cast<long>(tv.tv_sec), static_cast<long>(tv.tv_usec)};
    }
    const double elapsed = Director::getInstance()->getTotalTime();
    const long wholeSeconds = static_cast<long>(std::floor(elapsed));
    // The sum may pass one second and carries over: 5.7 s plus 2.5 s makes 1200000 microseconds,
    // so 8 s and 200000.
    long micro = g_start.microseconds + std::lround((elapsed - static_cast<double>(wholeSeconds)) * 1e6);
    long seconds = g_start.seconds + wholeSeconds + micro / 1000000;
    micro %= 1000000;
    return {seconds, micro};
}

void Clock::setVirtualStart(const TimeOfDay& start) {
    g_virtual = true;
    g_start = start;
}

void Clock::useSystemTime() { g_virtual = false; }

bool Clock::isVirtual() { return g_virtual; }

}  // namespace engine
