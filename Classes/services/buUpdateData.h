#pragma once
#include <string>

// The game server's answer to an update of the player's data.
struct buUpdateData {
    std::string fbid;
    int coins = 0;
    bool isNew = false;
    bool legal = false;
};
