/*
 * Turns the outcome of an ArcadeLevelLayer into one line of text and prints it in the frame where
 * that outcome first stands, remembering the scene and whether its play has been told.
 */
#include "LevelResults.h"

#include <cstdio>

#include "board/ArcadeBubblesMode.h"
#include "engine/Scene.h"
#include "scenes/level/ArcadeLevelLayer.h"

std::string LevelResults::Describe(const ArcadeLevelLayer& level, int number) {
    using EOutcome = ArcadeLevelLayer::EOutcome;
    const bool won = level.GetOutcome() == EOutcome::Won;
    const char* result = won ? "won" : level.GetOutcome() == EOutcome::Lost ? "lost" : "unfinished";
    // A level without a mode still gets its line, with score 0.
    const ArcadeBubblesMode* mode = level.GetArcadeMode();
    return "level " + std::to_string(number) + " result: " + result + ", score " +
           std::to_string(mode ? mode->GetScore() : 0) + ", stars " + std::to_string(won ? level.GetEarnedStars() : 0);
}

void LevelResults::afterFrame(engine::Scene* running) {
    if (running != _scene) {
        _scene = running;
        _told = false;
    }
    const auto* level = running && !running->getChildren().empty()
                            ? dynamic_cast<const ArcadeLevelLayer*>(running->getChildren().front())
                            : nullptr;
    if (!level) return;
    // An outcome back at None marks a new play in the same scene, so the next end is printed
    // again.
    if (level->GetOutcome() == ArcadeLevelLayer::EOutcome::None) {
        _told = false;
        return;
    }
    if (_told) return;
    _told = true;
    std::printf("           %s\n", Describe(*level, level->PlayedLevel()).c_str());
    std::fflush(stdout);
}
