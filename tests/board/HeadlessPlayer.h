#pragma once
// Plays a level through the public operations only, as a player's finger would: it writes the
// touch point, aims (finger down), releases toward a chosen target and ticks the virtual clock
// until the turn is over, until the scene hears OnGameEnd. The target is the release that lands
// a bubble in the biggest group of its colour (lowest on the board first), else a random angle.
#include <random>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/HeadlessRunner.h"

class ArcadeBubblesMode;
class FakeLevelScene;

class HeadlessPlayer {
public:
    HeadlessPlayer(FakeLevelScene& scene, ArcadeBubblesMode& mode, engine::HeadlessRunner& runner, unsigned seed);

    // Fills the cannon, groups the water and scrolls the board in, as the scene does at the start.
    void start();
    // One shot and its turn; false when the level has ended or no shot could be fired.
    bool playTurn();
    // Plays until a win or a loss; each loss is answered by a grant of `grantMoves` shots while
    // grants are left, the last one by the level-lost path. True when the level was won.
    bool play(int maxTurns, int grants, int grantMoves);

    int turns() const { return m_turns; }
    double virtualSeconds() const { return m_seconds; }

private:
    // The cell the shot lands in for the cannon's current rotation; false when it is withdrawn.
    bool traceLanding(int& row, int& col);
    int groupSize(int row, int col, int color);
    engine::Vec2 touchFor(float rotation) const;
    void waitForTurn();
    bool ended() const;

    FakeLevelScene& m_scene;
    ArcadeBubblesMode& m_mode;
    engine::HeadlessRunner& m_runner;
    std::mt19937 m_random;
    int m_turns = 0;
    double m_seconds = 0;
};
