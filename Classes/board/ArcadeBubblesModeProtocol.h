#pragma once
// The arcade scene's callbacks for the shots and time counters, the lanterns, the boost bar and
// the win show. The arcade level scene implements it next to the board interface.
#include "codes/BoostTypes.h"
#include "engine/Geometry.h"

class Ball;
namespace engine {
class Sprite;
}

class ArcadeBubblesModeProtocol {
public:
    virtual void MovesChanged(int movesLeft) = 0;
    virtual void TimeChanged(int secondsPlayed) = 0;
    virtual void RunWinAnimations() = 0;
    virtual bool IsRandomGift(int index) = 0;
    virtual void EnableAllGameFeatures(bool on) = 0;
    virtual engine::Vec2 GetMovesPosition() const = 0;
    virtual engine::Vec2 GetBubbleSoapSniperPosition() const = 0;
    virtual void FireballLantern() = 0;
    virtual void BombLantern() = 0;
    virtual void MultiColorLantern() = 0;
    virtual void DeathRowLantern() = 0;
    virtual bool HasFireballLantern() = 0;
    virtual bool HasBombLantern() = 0;
    virtual bool HasMultiColorLantern() = 0;
    virtual bool HasDeathRowLantern() = 0;
    virtual void HideCancelBoost() = 0;

    // Notices for the boost shots' pictures and for the reports; the rules depend on none of them,
    // so a scene that shows nothing need not answer.
    // Armed: the boost bubble's sprite already shows the type's frame.
    virtual void BoostArmed(BoostTypes) {}
    // The finger that fires an armed fireball came up (the shot may still be refused).
    virtual void FireballReleased() {}
    // The fireball's copy starts its flight, and has ended it (before it goes back to the pool).
    virtual void FireballFlightStarted(engine::Sprite*) {}
    virtual void FireballFlightEnded(engine::Sprite*) {}
    // The sniper's soap bubble appears at its start, and has reached its bubble.
    virtual void SniperSoapStarted(engine::Sprite*) {}
    virtual void SniperSoapArrived(engine::Sprite*) {}
    // A bomb shot has landed in its cell.
    virtual void BombShotLanded(Ball*) {}
    // A boost count went down ("Decrease") or up ("Increase") by `amount`, and why.
    virtual void BoostInventoryChanged(const char* /*action*/, int /*amount*/, BoostTypes, const char* /*source*/) {}
    // A shot made the burst run longer than the fireball's share: the shots left at that moment.
    virtual void FireballStreak(int /*movesLeft*/) {}

protected:
    ~ArcadeBubblesModeProtocol() = default;
};
