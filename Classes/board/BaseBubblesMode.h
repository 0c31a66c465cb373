#pragma once
// The rules engine of one level: aiming, firing, landing, matching, removal, falls, spreading water
// and the turn cycle. It owns no nodes: every delay, flight, pop and fall is an action sequence on
// a bubble's sprite or on the cannon node whose last step calls back here, and everything visible
// is a call into the scene through the board interface.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/BubblesAlgorithm.h"
#include "engine/Color.h"
#include "engine/FiniteTimeAction.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

class Ball;
class BallRope;
class BaseBubblesModeProtocol;
class LevelInitializer;

// What a removal did to a bubble: the result of BaseBubblesMode::RemoveBall.
enum ERemoveOutcome {
    RemovePopped = 0,           // popped (or nothing to do: an empty cell); a bomb also blows up
    RemoveWaterWashed = 1,      // spreading water washed off
    RemoveOuterIceBroken = 2,   // the outer of two ice layers broken
    RemoveLastIceBroken = 3,    // the last ice layer broken
    RemoveSnowKnocked = 4,      // the snow cover knocked off onto up to two neighbours
    RemoveDoubleShieldHit = 5,  // a shield of two layers hit
    RemoveShieldHit = 6,        // any other shield hit
};

// A work item of the group flood.
struct SRemoveCalc {
    int row;
    int col;
    bool first;
    bool nearFirst;
};

class BaseBubblesMode : public engine::Ref {
public:
    using BallCallback = std::function<void(Ball*)>;
    using Cells = std::vector<std::pair<int, int>>;

    // Neither the board nor the record is owned.
    BaseBubblesMode(BaseBubblesModeProtocol* protocol, LevelInitializer* level);
    ~BaseBubblesMode() override;

    virtual const bool& GetIfTouched() const;
    // A shot in flight keeps the lock whoever lets go of it (a popup's close, a grant, a board
    // move that ends): its own turn's end releases it.
    virtual void SetIfTouched(const bool& locked);
    virtual void OnFingerUp(Ball* ball);
    virtual void OnFingerMove();
    virtual void OnFingerDown();
    // The cannon's rotation, in degrees from upright, that the last aim left: the one that a
    // release fires at and that the scene draws. Within the aim limit, 0 before any aim.
    float AimRotation() const { return m_cannonRotation; }
    virtual void GameIsOver();
    virtual void AfterBubblesLoaded();
    // True when the level has ended; `notify` tells the scene.
    virtual bool CheckGameEnd(bool notify);
    virtual int RemainingColors() const;
    virtual void OnBallPathAnimationFinished();
    virtual void NewTurn();
    // 1 when the shot was fired, 0 when refused. (x, y) replaces the start point when both are >= 0.
    virtual int OnFingerUpInner(Ball* ball, int x, int y, const BallCallback& first, const BallCallback& landed,
                                bool streak);
    virtual void AdditionalExplodeEffect(Ball* ball);
    // The blast of a bomb; returns the number of victims.
    virtual int RemoveCombos(const std::vector<Ball*>& victims, bool silent);
    // The falls after a removal; true when the level has ended.
    virtual bool RemoveAdditional();
    virtual void AnimateFallingBall(Ball* ball, Ball* spare, const std::function<void()>& done);
    virtual bool RemoveAdditionalCalc(int row, int col);
    virtual std::string RemoveBalls();
    // Removes m_toRemove[m_removeIndex]; `noLabel` suppresses the score figure. Returns its sound.
    virtual std::string RemoveBalls(bool unused, bool noLabel);
    virtual int RemoveCalc(int row, int col, int color, bool first, bool force);
    // (rows down to the lowest plain colour, rows down to the end of the unbroken run from row 0).
    virtual std::pair<int, int> CheckIfLowInitRows();
    virtual void MoveRowDown(int rows);
    virtual void SetCurrentBall();
    virtual void SetCurrentBallMagicShoot();
    virtual void SetNextBall();
    virtual void SetNextBallMagicShoots();
    virtual int PopScore() const;
    virtual int FallScore() const;
    // Pops or peels one layer; returns the outcome (ERemoveOutcome).
    virtual int RemoveBall(Ball* ball, engine::FiniteTimeAction* first, engine::FiniteTimeAction* second,
                           const std::function<void()>& middle, const std::function<void()>& end, bool direct);
    virtual void OnExplode1BallRemoved();
    virtual engine::FiniteTimeAction* GetFirstExplodeAnim(Ball* ball, const engine::Color3B& color);
    virtual engine::FiniteTimeAction* GetSecondExplodeAnim();
    virtual void OnMoveDownEnded(engine::Node* node);
    virtual void OnCurrentBallEnds();
    // A falling avatar or gift bubble; a gift tells the scene. True: it drops straight.
    virtual bool HandleAvatarFalling(Ball* ball);
    virtual void OnBallPathAnimationFinishedDelayed(Ball* landed);

    // What the scene and the players read of the play.
    int GetScore() const { return m_score; }
    // The level is over: no shot is accepted (set by a win and by the lost level's drop).
    bool IsGameOver() const { return m_gameOver; }
    // The turn just played ended the level; the scene has yet to grant more or end it.
    bool IsEndPending() const { return m_endPending; }
    // The goal was met and the win sequence runs (or has run).
    bool IsWinByRules() const { return m_winByRules; }
    int GetLastFallCount() const { return m_lastFallCount; }
    int GetPopTotal() const { return m_popTotal; }
    int GetFallTotal() const { return m_fallTotal; }
    // The bubbles matched by the current shot, in the order found.
    const std::vector<Ball*>& GetToRemove() const { return m_toRemove; }
    BaseBubblesModeProtocol* GetProtocol() const { return m_protocol; }

    // Adds points to the score and tells the scene: every score of the play goes through here.
    void AddScore(int points);
    // The scene's grant of more shots or time after a loss: the end, the pending end and the
    // input lock are cleared and the same play goes on.
    void ResumePlay();
    // Whether a release of the finger now would be taken as a shot (at a rotation within reach):
    // input not locked, the level neither over nor waiting on the scene after its end, and the
    // cannon and its bubble at rest.
    bool AcceptsShot() const;
    // The size of the group that a shot of `color` coming to rest in the free cell (row, col) would
    // take, the shot included: the flood of the firing step, asked before firing. 0 when a black
    // hole beside the cell swallows the shot, which then takes nothing.
    int GroupIfLanded(int row, int col, int color) const;
    // The bubbles of the board in that group (the shot itself not among them); none when swallowed.
    std::vector<Ball*> LandedGroup(int row, int col, int color) const;
    // The black hole (unshielded) beside the cell (row, col) that swallows a shot resting there, or null.
    Ball* AbsorberBeside(int row, int col) const;
    // The group that RemoveCalc would add for a shot of `color` landed in (row, col), on its own.
    std::vector<Ball*> FindGroup(int row, int col, int color) const;

    // The bubbles no longer held from the ceiling (steps of the falling test before any fall),
    // rows then columns ascending; with `gone`, as if those bubbles had left the board (what a
    // removal would drop, asked before it).
    std::vector<Ball*> FindFalling(const std::vector<Ball*>& gone = {});
    void SetCannonRotationPrivate(double x, double y);
    // Aims at `point` (a touch, or the point a boost aims at instead): the target goes there, the
    // guide shows unless input is locked, and the cannon turns toward it.
    virtual void AimAt(const engine::Vec2& point);
    void ResetMotionStreak();
    void RunCannonParticlesAnimation(const std::string& file);
    bool CanSpread(int type, int row, int col);
    void SpreadSeeds();
    void AnimateBabyFall(const engine::Vec2& at, Ball* ball, const char* frameName);

    static Cells GetCloseBubblesIndices(int row, int col, int radius);
    static Cells GetRowBubblesIndices(int row, int radius);
    std::vector<Ball*> InnerRemoveCalc(int row, int col, int radius);
    std::vector<Ball*> InnerRemoveCalcDeathRow(int row, int col, int radius);

protected:
    // The state of the play, shared with the arcade rules; everyone else reads it through the
    // getters above and changes it only by playing, so that no state play cannot reach is set.
    bool m_winByRules = false;
    int m_score = 0;
    bool m_ifTouched = false;
    bool m_endPending = false;
    bool m_gameOver = false;
    LevelInitializer* m_level;
    BaseBubblesModeProtocol* m_protocol;
    int m_colorsCount = 6;
    int m_lastFallCount = 0;
    int m_popTotal = 0;
    int m_fallTotal = 0;
    int m_removeIndex = 0;
    std::vector<Ball*> m_toRemove;
    std::vector<Ball*> m_shieldedHit;
    // Where the shot in flight lands and whether its path ended below the cannon, kept from its
    // release: the trace's shared state is rewritten by every later trace (the aim guide, a
    // withdrawn release, a player's aim), and a popup opened mid-flight lets such traces run.
    // The aim: set only by SetCannonRotationPrivate, held within the aim limit.
    float m_cannonRotation = 0.f;
    int m_shotRow = -1;
    int m_shotCol = -1;
    bool m_shotBelowCannon = false;
    // The flying sprite, whose flight action carries kShotFlightTag; the flight is over when its
    // last step has begun or when the action is gone (a board taken down stops it).
    static constexpr int kShotFlightTag = 0x5407;
    engine::RefPtr<engine::Node> m_shotSprite;
    bool m_shotInFlight = false;
    bool ShotInFlight() const;
    // Every shot that flies (plain or boost) flies through here: `flight` runs on `sprite`, then
    // the landing (OnBallPathAnimationFinished), then `after`. Until the landing, SetIfTouched(false)
    // keeps the lock on, so a late completion cannot hand the aim, the release or a boost back.
    void FlyShot(engine::Node* sprite, std::vector<engine::FiniteTimeAction*> flight,
                 const std::vector<engine::FiniteTimeAction*>& after);
    BubblesAlgorithm m_algorithm;
    std::map<int, int> m_spreadGroups;

    bool RemoveCalcPrivate(int row, int col, int color, bool first, bool nearFirst);
    // The group flood of RemoveCalc into `group`; with `landingFree` the first cell is taken as
    // holding the shot (its neighbours are reached from it) though it is still empty.
    void FloodGroup(int row, int col, int color, bool first, bool force, bool landingFree,
                    std::vector<Ball*>& group) const;
    // The acceptance test of RemoveCalcPrivate against `group`; adds the bubble when it joins.
    bool JoinsGroup(int row, int col, int color, bool first, bool nearFirst, std::vector<Ball*>& group) const;
    // The acceptance test itself, for a bubble of the cell (row, col); `listed`: it is in the group.
    static bool Joins(const Ball* ball, int row, int col, int color, bool first, bool nearFirst, bool listed);
    // The cannon or the given bubble is still moving.
    bool ShotBusy(Ball* ball) const;
    engine::FiniteTimeAction* GetBurningExplodeAnimation(Ball* ball);
    void SecondAnimationFinished(Ball* ball);
    void OnExplodeLastBallRemovedEnd(Ball* ball);
    // Scrolls for the lowest row, then continues the turn after a removal.
    void FinishRemovalTurn(bool ended);
    // Runs `then` after `seconds` on the cannon node (the next frame for 0).
    void AfterDelay(float seconds, const std::function<void()>& then);
    bool IsSoundOn() const;
    void PlaySound(const char* file) const;
    double Diameter() const;
    // The six neighbours of a cell that hold a bubble.
    std::vector<Ball*> Neighbours(int row, int col);
    // A layer of the bubble breaks into pieces that fly off and fade.
    void Shatter(Ball* ball, engine::Sprite* layer, int across, int down, float scale);
    void RecoilNeighbours(int row, int col, const engine::Vec2& from, bool skipRemoved);
    // A removal's steps.
    static constexpr float kRemovalDelay = 0.105f;
    // The layer a removal takes off the bubble, taken off (the snow stays for PassSnowOn); the
    // outcome, RemovePopped when nothing covers it.
    int PeelLayer(Ball* ball);
    // A pop's rules: the board's registries and managers forget the bubble and it is cleared.
    // Returns its former colour.
    int PopBall(Ball* ball, const engine::Vec2& at);
    // The knocked-off snow falls on up to two neighbours that may carry it.
    void PassSnowOn(Ball* ball, int row, int col);
    // What a removal shows: the spark and flame of a bomb, the sight of a lost layer (the
    // first step of its sequence), and the sequence itself on the bubble's sprite.
    engine::FiniteTimeAction* BombBurstAnimation(Ball* ball, const engine::Vec2& at);
    engine::FiniteTimeAction* LayerLostAnimation(Ball* ball, int code, const engine::Vec2& at);
    void PlayRemoval(Ball* ball, engine::FiniteTimeAction* first, engine::FiniteTimeAction* second,
                     const std::function<void()>& middle, const std::function<void()>& end);

private:
    // The swirl of a popped bomb in its former colour, at `at` in the bubbles node's space.
    void RunBombGalaxy(const engine::Vec2& at, int color);
    // The gravity variant of a fall: `ball` slides up its column to stick below the first bubble
    // that stays. False when there is nowhere to stick to.
    bool SlideUp(Ball* ball, const std::vector<Ball*>& falling);
    // A falling bubble held by a rope whose end `rope` has just let go: true when `spare` now
    // hangs from that end in its place.
    bool HangOnRope(Ball* ball, Ball* spare, BallRope* rope);
    // FloodGroup over the board's flat cells, each cell queued once, the group marked by cell;
    // false (nothing done) where the board has none or a member of `group` is not filed under its
    // own cell. FloodGroupInStore is the same flood visiting every neighbour of every member
    // through the store. `forcing`: the first cell's neighbours are reached even if it is not taken.
    bool FloodGroupFlat(int row, int col, int color, bool first, bool forcing, std::vector<Ball*>& group) const;
    void FloodGroupInStore(int row, int col, int color, bool first, bool forcing, std::vector<Ball*>& group) const;

    // The flood of RemoveAdditionalCalc over the flat copy; the same cells, without recursion.
    bool FloodFlat(int row, int col);

    // FindFalling over the board's flat cells.
    std::vector<Ball*> FindFallingFlat(const std::vector<Ball*>& gone);

    // The falling test's flat copy of the board, filled only while it runs.
    std::vector<char> m_floodHolds;
    std::vector<char> m_floodReached;
    std::vector<int> m_floodStack;
    int m_floodRows = 0;
    // The group flood's work list and marks, kept for their room.
    mutable std::vector<SRemoveCalc> m_groupWork;
    mutable std::vector<unsigned char> m_groupMarks;
};
