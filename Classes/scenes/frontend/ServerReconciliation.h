#pragma once
// Merges the game server's copy of the player's results with the per-user store: the reset count
// is adopted but never lowered, the higher score wins a level and takes its stars along, and the
// device's better results are listed for upload. Rows and counts a real server cannot send are
// dropped before anything is written.
#include <string>
#include <vector>

#include "services/buSLevelData.h"
#include "services/buSMyLevelsData.h"

class ServerReconciliation {
public:
    // Index -1 is the store's last-opened-world slot; 0..1449 the levels.
    static constexpr int kFirstIndex = -1;
    static constexpr int kLastIndex = 1449;
    static constexpr int kMaxStars = 3;
    // A server count more than this far ahead of the device's is not a reset the player made: it
    // would hide every local result behind empty keys.
    static constexpr int kMaxResetStep = 100;

    struct Outcome {
        // False: the reply was not fit to use and nothing was written.
        bool applied = false;
        // Stored results changed (or the reset count moved): the map's buttons are out of date.
        bool changed = false;
        int resetCount = 0;
        std::vector<buSLevelData> uploads;
    };

    static bool IsValidRow(const buSLevelData& row);
    static bool IsPlausibleResetCount(int serverCount, int deviceCount);

    // `greatestLevel`: the number of leading completed levels. Writes the store and flushes.
    static Outcome Apply(const buSMyLevelsData& server, int greatestLevel);

    // Rises each time a merge changes the stored results, so that a map not running at the time
    // can tell on its next entry that its buttons are stale.
    static unsigned Generation();
};
