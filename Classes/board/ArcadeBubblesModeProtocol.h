#pragma once
// The arcade scene's callbacks for the shots and time counters, the lanterns, the boost bar and
// the win show. The arcade level scene implements it next to the board interface.
#include "engine/Geometry.h"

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

protected:
    ~ArcadeBubblesModeProtocol() = default;
};
