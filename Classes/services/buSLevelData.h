#pragma once

// One level result as the game server keeps it.
struct buSLevelData {
    int level = 0;
    int stars = 0;
    int score = 0;
};
