/*
 * Seeds the C library's lrand48 family and remembers the value, so that the seed behind a run can
 * be read back. A BUBBLES_RANDOM_SEED that parses replaces the seed passed in.
 */
#include "engine/Random.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "engine/Log.h"

namespace engine {
namespace {

// lrand48's state before any srand48 call is the one srand48(0x1234ABCD) sets.
std::atomic<long> lastSeed{0x1234ABCDL};

bool parseDecimal(const char* text, long& value) {
    // strtol would skip leading spaces, so the first character is checked here.
    if (!((*text >= '0' && *text <= '9') || *text == '-' || *text == '+')) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    // Refuses overflow, a lone sign (end stays at text) and trailing characters, as in "12x".
    return errno == 0 && end != text && *end == '\0';
}

}  // namespace

void Random::seed(long seconds) {
    long value = seconds;
    const char* fromEnvironment = std::getenv("BUBBLES_RANDOM_SEED");
    if (fromEnvironment && *fromEnvironment) {
        long parsed = 0;
        if (parseDecimal(fromEnvironment, parsed)) {
            value = parsed;
            log(LogLevel::Info, "Random", "seed %ld from BUBBLES_RANDOM_SEED", value);
        } else {
            log(LogLevel::Warning, "Random", "BUBBLES_RANDOM_SEED is not a decimal integer; seeding with the time");
        }
    }
    srand48(value);
    lastSeed = value;
}

long Random::seedInUse() { return lastSeed; }

}  // namespace engine
