#pragma once
#include <vector>

#include "services/buSLevelData.h"

// The player's data as the game server keeps it.
struct buSMyLevelsData {
    std::vector<buSLevelData> levels;
    int resetCount = 0;
    int coins = 0;
    // Whether the reply told a balance the wallet can hold (coins is 0 otherwise).
    bool hasCoins = false;
};
