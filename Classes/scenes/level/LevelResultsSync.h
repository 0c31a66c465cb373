#pragma once
// Reconciles the player's stored level results with the game server's when a result popup opens
// for a logged-in player: the server's better results are kept, the better local ones uploaded, a
// higher server reset count adopted, and the confirmed coin balance taken from the server. A reply
// that is stale (another user by now, or coins spent or bought while it was on its way) changes no
// coins or results it should not, and server rows outside the level and star ranges are dropped.
#include <string>
#include <vector>

#include "services/buSLevelData.h"
#include "services/buSMyLevelsData.h"
#include "services/fbEErrorCode.h"

class LevelResultsSync {
public:
    // Level indices that travel: -1 (the last-opened-world slot) up to the last level's.
    static constexpr int kFirstIndex = -1;
    static constexpr int kLastIndex = 1449;

    // What the request was asked for: the user and the confirmed coins then.
    struct SAsked {
        std::string userId;
        int confirmedCoins = 0;
    };
    static SAsked Now();

    // Asks the game server when a user is set; the answer goes to Apply.
    static void LoadUserLevels();
    // Applies the server's answer; returns the rows it uploaded (also sent with the reset count).
    static std::vector<buSLevelData> Apply(const buSMyLevelsData& data, fbEErrorCode code, const SAsked& asked);
};
