/*
 * Keeps the counts in one function-local map, built on first use and shared by the three
 * functions.
 */
#include "ui/TouchRefusals.h"

namespace {
TouchRefusals::Counts& counts() {
    static TouchRefusals::Counts all;
    return all;
}
}  // namespace

// A screen or reason not seen before starts at 0, so its first refusal makes it 1.
void TouchRefusals::Count(const char* screen, const char* reason) { ++counts()[screen][reason]; }

const TouchRefusals::Counts& TouchRefusals::All() { return counts(); }

void TouchRefusals::Reset() { counts().clear(); }
