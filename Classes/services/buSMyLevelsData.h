#pragma once
#include <vector>

#include "services/buSLevelData.h"

// The player's data as the game server keeps it.
struct buSMyLevelsData {
    std::vector<buSLevelData> levels;
    int resetCount = 0;
    int coins = 0;
    // False when the reply carried no usable balance (missing, negative or not a number).
    bool hasCoins = false;
};
