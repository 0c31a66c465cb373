#pragma once
// Plays the game by touches, as a new player would: Play on the loading screen, the first unfinished
// level on the map, Go in the pre-level popup, then the level scene with the headless player's
// finger once it takes a shot. Between shots it now and then taps a boost it has in the inventory,
// or opens the in-game menu and closes it again; when the shots run out it takes the out-of-shots
// offer while the coins pay for it (a few times a level) and lets it go otherwise. The level's result
// is printed; in the result popup Next plays the following level in the same scene after a win and
// Replay the same one after a loss, until `levels` levels have been played; then the popup's close
// leads back to the map. Every other popup in the way is answered as a player would and the answer
// printed: the rating prompt by Later, No thanks or Rate, drawn from the seeds; the starter-pack
// offer by its close; an error by OK; any other popup over the map (a gift) by its close. Each step
// is taken once, when its screen is ready for it.
#include <random>
#include <string>

#include "engine/Geometry.h"
#include "engine/HeadlessRunner.h"

class ArcadeLevelLayer;
class BasePopUp;
class LevelsMapLayer;

namespace engine {
class Node;
class Scene;
}  // namespace engine

class GamePlayer {
public:
    // `seed` makes its shots and its taps between them the same on each run; its answers to the
    // popups come from it and the game's own seed.
    GamePlayer(int levels, unsigned seed);

    // After each frame of the main loop: the next touch for the screen showing, if it is ready.
    void onFrame(engine::HeadlessRunner& runner, engine::Scene* running);
    // The headless game's main loop: frames, each followed by onFrame, until finished() or until the
    // clock reaches `limit` seconds. Nobody looks at these frames, so they are walked only while a
    // renderer is installed (the screenshots' canvas).
    void run(engine::HeadlessRunner& runner, double limit);

    // Every level asked for has been played, or the screens gave no way on.
    bool finished() const { return _done || _stopped; }
    // The screens gave no way on (said why).
    bool stopped() const { return _stopped; }
    int played() const { return _played; }
    // Levels won, of those played.
    int won() const { return _won; }

    // Starts the game as the platform's glue does (the start-up hook, then the launch), with the
    // asset pack the build drew unless the environment or the working folder has assets; false
    // when the launch fails.
    static bool LaunchGame(engine::HeadlessRunner& runner);
    // Where a finger touches `node`: its centre on the screen.
    static engine::Vec2 CentreOf(const engine::Node* node);

private:
    static constexpr int kPopupWait = 300;

    void stop(const std::string& why);
    void playLevel(engine::HeadlessRunner& runner, ArcadeLevelLayer& level);
    // What a player does between two shots besides aiming, now and then.
    void betweenTurns(engine::HeadlessRunner& runner, ArcadeLevelLayer& level);
    // Taps a boost that the inventory holds (or whose lantern is charged) and that takes a tap now;
    // false when none does.
    bool tapBoost(engine::HeadlessRunner& runner, ArcadeLevelLayer& level);
    // Opens the in-game menu by its button and closes it by a tap beside it; false when it did not open.
    bool openAndCloseMenu(engine::HeadlessRunner& runner, ArcadeLevelLayer& level);
    // The out-of-shots offer after a loss: bought while the coins pay for it, else let go. True when
    // shots were bought and the play goes on.
    bool answerOffer(engine::HeadlessRunner& runner, ArcadeLevelLayer& level, int& bought);
    void answerResult(engine::HeadlessRunner& runner, ArcadeLevelLayer& level);
    // The popups that come between the screens' own steps (the rating prompt, the starter-pack
    // offer, an error): answered, and true, when one was up and ready for a tap.
    bool answerPopups(engine::HeadlessRunner& runner, ArcadeLevelLayer& level);
    bool answerError(engine::HeadlessRunner& runner, engine::Node* parent);
    bool answerMapPopup(engine::HeadlessRunner& runner, LevelsMapLayer& map);
    void taps(engine::HeadlessRunner& runner, const char* popup, const char* answer, engine::Node* button);

    int _levels;
    unsigned _seed;
    std::mt19937 _random;
    // Its own stream, so that answering a popup leaves the shots as they were.
    std::mt19937 _answers;
    int _nextLevel = 1;
    int _played = 0;
    int _won = 0;
    int _tapFrames = 0;
    // What the level played last did between its shots.
    int _boostsTapped = 0;
    int _menusOpened = 0;
    const LevelsMapLayer* _map = nullptr;
    bool _pressedPlay = false;
    bool _tappedLevel = false;
    bool _playing = false;
    bool _awaitingResult = false;
    bool _stopped = false;
    bool _done = false;
};
