#pragma once
// Tells the terminal how each level ended, as the level scene decides it: "level N result: won,
// score S, stars K" (a loss earns no stars, whatever the bar passed). The window's game prints it
// for the player at the window; the headless game's player prints the same words with the shots
// its finger used.
#include <string>

class ArcadeLevelLayer;

namespace engine {
class Scene;
}

class LevelResults {
public:
    // The words for `level`'s end, "level N result: won|lost|unfinished, score S, stars K".
    static std::string Describe(const ArcadeLevelLayer& level, int number);

    // After each frame: prints the result once for each play that ends on the running scene (a
    // replay or the next level in the same scene is a new play).
    void afterFrame(engine::Scene* running);

private:
    const engine::Scene* _scene = nullptr;
    bool _told = false;
};
