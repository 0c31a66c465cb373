#pragma once
// The rules every level is played with: the shots or time limit, the goals and the end check, the
// bomb and fireball boosts and the swap, the lanterns, mines and candy paint, and the win sequence
// with its bonus shots. It talks to the arcade scene through ArcadeBubblesModeProtocol.
#include <functional>
#include <map>
#include <string>

#include "board/BaseBubblesMode.h"
#include "codes/BoostTypes.h"
#include "engine/Sprite.h"

class ArcadeBubblesModeProtocol;
class Boost;
struct BoostRow;

// The steps of the win sequence, the argument of ArcadeBubblesMode::OnWin. Each step goes on
// with the next, at once or from the end of an action sequence.
enum EWinStep {
    WinStepStart = -1,         // score floor, win banner, the screen's features off
    WinStepBombs = 0,          // explode the next bomb left on the board
    WinStepDropRest = 1,       // drop every bubble left
    WinStepMinesBanner = 2,    // (variant) the bonus banner; ends the level when nothing is left
    WinStepMines = 3,          // (variant) fly mines from the shots counter
    WinStepMineBombs = 4,      // (variant) explode the next mine
    WinStepWaitForBanner = 5,  // wait for the win banner, then the scene's win show
    WinStepBonusShots = 6,     // one bonus shot; ends the level when none is left
};

class ArcadeBubblesMode : public BaseBubblesMode {
public:
    // Nothing given is owned; `boosts` needs an entry for every type that is ever armed.
    ArcadeBubblesMode(ArcadeBubblesModeProtocol* arcade, BaseBubblesModeProtocol* scene, LevelInitializer* level,
                      std::map<BoostTypes, Boost*> boosts);
    ~ArcadeBubblesMode() override;

    using BaseBubblesMode::RemoveBalls;

    void OnFingerUp(Ball* ball) override;
    void OnFingerMove() override;
    // The sniper keeps the point it aims from; any other aim is the base's.
    void AimAt(const engine::Vec2& point) override;
    bool CheckGameEnd(bool act) override;
    void OnBallPathAnimationFinished() override;
    void NewTurn() override;
    void AdditionalExplodeEffect(Ball* ball) override;
    std::string RemoveBalls() override;
    int RemoveCalc(int row, int col, int color, bool first, bool force) override;
    void SetCurrentBall() override;
    void SetNextBall() override;
    int PopScore() const override;
    int FallScore() const override;
    void OnExplode1BallRemoved() override;
    engine::FiniteTimeAction* GetFirstExplodeAnim(Ball* ball, const engine::Color3B& color) override;
    engine::FiniteTimeAction* GetSecondExplodeAnim() override;
    void OnMoveDownEnded(engine::Node* node) override;
    void OnCurrentBallEnds() override;
    bool HandleAvatarFalling(Ball* ball) override;
    void OnBallPathAnimationFinishedDelayed(Ball* landed) override;

    virtual const int& GetCurrentTime() const;
    virtual void SetCurrentTime(const int& seconds);
    virtual const int& GetCurrentMoves() const;
    virtual void SetCurrentMoves(const int& moves);
    virtual bool armaggedon();
    virtual bool swap();
    // Arms `type` by its row's shot (an instant one acts at once); false for a type without a row or
    // whose row has no shot.
    bool ArmBoost(BoostTypes type, bool free);
    // Arming; `free` (from a lit lantern) leaves the count alone. True when armed.
    virtual bool setBomb(bool free);
    virtual bool setSuperBomb(bool free);
    virtual bool setFireBall(bool free);
    virtual bool setMulticolor(bool free);
    virtual bool setDeathRow(bool free);
    virtual bool setSniper(bool free);
    // Disarms the armed boost and gives back what arming it cost. False when nothing is armed, or
    // when the boost has already been fired (it is spent then).
    virtual bool cancelActiveBoost();
    // Gives back what arming the armed, unfired boost cost, leaving it armed and the cannon alone
    // (for a play that is thrown away). True when a count was given back.
    bool RefundArmedBoost();
    // Does nothing.
    virtual void pophalf();
    virtual bool AddRandomBubble(const std::function<void(Ball*)>& onArrive, const std::function<bool(Ball*)>& accept,
                                 engine::Sprite* sprite, const std::function<void()>& done, const engine::Vec2& from);
    virtual bool AddRandomMine(const std::function<void()>& done, const engine::Vec2& from, bool playSound, float gain);
    virtual bool AddRandomColor(int color, const std::function<void()>& done, const engine::Vec2& from, bool playSound);
    // True when more than one shot was left before it.
    virtual bool ShotRandomBall(const std::function<void()>& then);
    virtual void CheckForAdditionalCombos();
    virtual void SniperFingerUp();
    // Where the sniper aims: the touch, raised once the finger has moved.
    engine::Vec2 SniperPoint() const;
    virtual void FireBallFingerUp();
    virtual void MultiColorFingerUp();
    virtual void DeathRowFingerUp();
    virtual void OnWin(const int& step);
    virtual void popRows(const std::function<void()>& then, bool scoreFalls);
    virtual void dealymagictime(const std::function<void()>& then);
    virtual const BoostTypes& GetCurrentBoost() const;
    virtual void SetCurrentBoost(const BoostTypes& boost);

    // 0 when the level's goal is met, 2 when it is not.
    int CheckWinLocal();
    bool SetCommon(const BoostTypes& type, Boost* count, bool free, const std::string& cannonImage,
                   const std::string& sightImage);
    void OnCurrent1BallEnds();
    // The end of a rope-tied bomb's burst in the win sequence: the next bomb. Both arguments are ignored.
    void SecondLastExplodeAnimationFinished(engine::Node* node, void* data);

    // Shots in a row that popped a group; the fireball lantern charges from it.
    int GetBurstSeq() const { return m_burstSeq; }
    // The step of the win sequence last started (WinStepStart before it).
    int GetWinStep() const { return m_winStep; }

    // The counters the lanterns charge from, as a run of shots leaves them: a test seam, so that a
    // lantern test need not play the dozens of shots that charge one.
    struct SLanternCharge {
        int burstSeq;
        int lastFallCount;
        int popTotal;
        int fallTotal;
    };
    void ChargeLanternsForTest(const SLanternCharge& charge);

private:
    int m_currentTime = 0;
    int m_currentMoves = 0;
    std::map<BoostTypes, Boost*> m_boosts;
    BoostTypes m_currentBoost = BoostNone;
    bool m_sniperMoved = false;
    bool m_mineSoundPlayed = false;
    engine::Vec2 m_sniperDownPoint;
    int m_winStep = WinStepStart;
    bool m_magicTimeShown = false;
    Ball* m_fireBall = nullptr;
    ArcadeBubblesModeProtocol* m_arcadeProtocol;
    int m_burstSeq = 0;

    void SwitchCannon(const std::string& image);
    // What is left for the bonus phase: shots, or seconds in fives.
    int Remaining() const;
    void ExplodeWinBomb(Ball* bomb);
    // The rule steps of the win sequence that OnWin hands on to: the score floor and the banner,
    // the next bomb, and the mines flown from the counter.
    void WinStart(int remaining);
    void WinNextBomb(int step);
    void WinMines(int remaining);
    // What the win sequence shows: a pause on a node before the next step (it goes with the
    // node), and the magic-time banner, once a level.
    void WinPause(engine::Node* on, float seconds, const std::function<void()>& then);
    void ShowMagicTimeOnce();
    // Fires the boost bubble from `from` (scene space) as a normal shot in `color`; with
    // `flyAsPicture` the shot flies showing the boost's picture.
    void ShootBoostBubble(const engine::Vec2& from, int color, const BallCallback& landed = BallCallback(),
                          bool flyAsPicture = false);
    // Arms `type` with its row's cannon and sight.
    bool Arm(BoostTypes type, bool free);
    // Arms and fires an instant boost: a tenth of the board's bubbles, drawn at random, go.
    bool FireInstant(BoostTypes type);
    // The armed boost's row; the plain shot's when none is armed.
    const BoostRow& ArmedRow() const;
    // A random cell of the store, a row drawn and then a cell of it (two draws): null when the
    // row drawn holds no cell. The store must not be empty.
    Ball* DrawStoreCell() const;

    // The armed boost has been fired; it can fire again only after the turn has disarmed it.
    bool m_boostFired = false;
    // The armed boost was paid from its count (not armed free from a lantern): a cancel refunds it.
    bool m_boostPaid = false;
    // The loss of the pending end has been told to the scene.
    bool m_lossReported = false;
};
