#pragma once
// Plays a level through the public operations only, as a player's finger would: it writes the
// touch point, aims (finger down), releases toward a chosen target and ticks the virtual clock
// until the game would take the next touch as a shot, until the scene hears OnGameEnd. How it aims
// is its policy (see Policy); how it fires, its input (see Input). It sees the scene only through the board interface and the
// operations a played scene offers, so any level scene can be played by it.
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/HeadlessRunner.h"

class BaseBubblesMode;
class BaseBubblesModeProtocol;
class PlayedLevelScene;

class HeadlessPlayer {
public:
    enum class Policy {
        // The release that lands the bubble in the biggest group of its colour (lowest on the
        // board first), else a random angle.
        Simple,
        // Of 121 angles spread over the cannon's whole reach, the release whose landing pops and
        // drops the most bubbles by the game's own trace and rules (lowest on the board first);
        // when none pops, the landing beside most of its colour, lowest first. The next bubble is
        // judged the same way, and when it does better the player taps the swap first, as a
        // player would: a swap costs no shot.
        Strong,
    };

    enum class Input {
        // Finger down and up go to the rules engine directly.
        Rules,
        // A finger through the engine's touch injection, as a player's: it goes down on the line of
        // the aim, drags out along it (past the scene's drag threshold) and lets go to fire; a swap
        // is a tap on the scene's swap button. The scene's own touch handling, its gate included,
        // passes them on.
        Touches,
    };

    // The scene has set itself up (filled its board and begun the play, its entry scroll maybe
    // still running); `board` and `scene` are the same level scene seen through its two faces.
    HeadlessPlayer(BaseBubblesModeProtocol& board, PlayedLevelScene& scene, BaseBubblesMode& mode,
                   engine::HeadlessRunner& runner, unsigned seed, Policy policy = Policy::Simple,
                   Input input = Input::Rules);

    // One shot and its turn, fired once the game takes a touch as a shot; false when the level
    // has ended or no shot could be fired.
    bool playTurn();
    // Plays until a win or a loss; each loss is answered by a grant of `grantMoves` shots while
    // grants are left, the last one by the level-lost path. True when the level was won.
    bool play(int maxTurns, int grants, int grantMoves);
    // Plays until the scene hears of an end; true for a win. A loss is left unanswered, its
    // out-of-shots offer still up.
    bool playToEnd(int maxTurns);

    // Called before each turn while the level goes on, for what a player does between shots besides
    // aiming (a tap on a boost, the menu opened and closed); empty for none.
    void setBetweenTurns(std::function<void()> hook) { m_betweenTurns = std::move(hook); }

    int turns() const { return m_turns; }
    double virtualSeconds() const { return m_seconds; }

private:
    // Where the release at one of the strong policy's angles lands, with the rotation and the shot's
    // start it was traced from: the next bubble's judging meets the same releases on the same board.
    struct Landing {
        float rotation = 0.f;
        engine::Vec2 start;
        int row = 0;
        int col = 0;
        bool free = false;
        bool known = false;
    };

    // The cell the shot lands in for the cannon's current rotation; false when it is withdrawn.
    // A known landing traced from the same rotation and start is taken as it is, else it is traced
    // and kept there.
    bool traceLanding(int& row, int& col, Landing* landing = nullptr);
    // The point `distance` from the cannon on the line of `rotation`.
    engine::Vec2 touchFor(float rotation, float distance = kAimDistance) const;
    // The cannon bubble and the next change places as the input does it; false when refused.
    bool swap();
    // The rotation to release at; false when the policy found none (fire at random).
    bool aimSimple(int color, float& best);
    // `value` ranks the release found (higher is better; -1 when none lands). `landings`, one an
    // angle, hold the traces of an earlier judging of the same board.
    bool aimStrong(int color, float& best, long& value, std::vector<Landing>& landings);
    // The strong policy's aim for this turn, swapping the cannon bubble for the next one when that
    // does better; false when no release lands.
    bool aimStrongOrSwap(float& best);
    // Finger down and up aimed at `rotation`, through the chosen input.
    void fire(float rotation);
    // One turn (or a wait when none can be fired) and the wait for its end's report; true when the
    // scene has heard of an end that the player had not seen.
    bool turnAndReport();
    // Ticks until a release would fire, or the level has ended, or the wait runs out.
    void waitForShot();
    // An end that the player has not answered yet.
    bool endReported() const;
    bool ended() const;
    void frame();
    void tick(float seconds);

    static constexpr float kAimDistance = 600.f;

    BaseBubblesModeProtocol& m_board;
    PlayedLevelScene& m_scene;
    BaseBubblesMode& m_mode;
    engine::HeadlessRunner& m_runner;
    std::mt19937 m_random;
    Policy m_policy;
    Input m_input;
    std::function<void()> m_betweenTurns;
    // The ends already answered; those reported before this player took the play count as answered.
    size_t m_endsSeen = 0;
    int m_turns = 0;
    double m_seconds = 0;
};
