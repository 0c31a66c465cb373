#pragma once
#include <string>

// One friend's current level.
struct buSFriendsLevels {
    std::string fbid;
    int level = 0;
};
