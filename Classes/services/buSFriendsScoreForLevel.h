#pragma once
#include <string>

// One friend's high score for a level.
struct buSFriendsScoreForLevel {
    std::string fbid;
    std::string name;
    int score = 0;
};
