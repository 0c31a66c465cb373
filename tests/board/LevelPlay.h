#pragma once
// Plays one level record from fill to its end in a fresh test scene, through the headless player.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/HeadlessPlayer.h"
#include "codes/EOnGameEndReason.h"

class LevelInitializer;


struct SPlay {
    bool won = false;
    std::vector<std::string> log;
    std::vector<std::pair<bool, EOnGameEndReason>> ends;
    int gameOverAnimEnds = 0;
    int turns = 0;
    // Shots the scene saw fired before the previous turn (or the entry scroll) had ended.
    int earlyShots = 0;
    double seconds = 0;
};

// Seeds the generator, fills a new scene added to the running scene, and plays it with the rules
// engine until a win or a loss (each loss answered by a grant of 5 shots while grants are left);
// then lets every fall and burst play out and takes the scene down again. The player aims by `policy`.
// With `handOver`, the first end is answered by a grant and a second player plays on from there.
SPlay PlayLevel(engine::HeadlessRunner& runner, const std::function<std::unique_ptr<LevelInitializer>()>& make,
                long seed, int grants, int maxTurns = 200,
                HeadlessPlayer::Policy policy = HeadlessPlayer::Policy::Simple, bool handOver = false);
