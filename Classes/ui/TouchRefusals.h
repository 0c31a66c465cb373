#pragma once
// The touches that the screens' touch gates refused, counted by screen and by reason, for the whole
// run: a player who taps and sees nothing happen meets one of these, so the headless game prints
// them at its end. A gate calls `Count` where it refuses; nothing else changes the counts.
#include <map>
#include <string>

class TouchRefusals {
public:
    // screen -> reason -> touches refused.
    using Counts = std::map<std::string, std::map<std::string, int>>;

    // One touch that `screen`'s gate refused for `reason` (a short phrase of the gate's own).
    static void Count(const char* screen, const char* reason);
    static const Counts& All();
    // Forgets every count (a test's fresh start).
    static void Reset();
};
