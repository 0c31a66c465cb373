#pragma once
// The game's tuning constants. Every getter is virtual and callers go through the virtual table,
// so the derived values (life per game and per second) follow an override of what they derive from.
#include "engine/Color.h"

class SharedConstants {
public:
    static SharedConstants* getInstance();
    static void resetInstance();

    virtual engine::Color3B GetMenuButtonRegColor() const;
    virtual engine::Color3B GetScoreColor() const;
    virtual engine::Color3B GetMovesColor() const;
    virtual engine::Color3B GetTimerColor() const;
    virtual engine::Color3B GetComboColor() const;
    virtual engine::Color3B GetComboBackColor() const;
    virtual engine::Color3B GetLifeCountColor() const;
    virtual engine::Color3B GetBoostsLabelColor() const;
    virtual engine::Color3B GetBoostsBackLabelColor() const;
    virtual int GetSecondsForLife() const;
    virtual int GetMaxLifeCount() const;
    // Lantern thresholds.
    virtual int BurstSeqToFireball() const;
    virtual int ComboCountToBomb() const;
    virtual int BurstSeqToMultiColor() const;
    virtual int BurstSeqToDeathRow() const;
    // Bubbles removed per mine.
    virtual int ExplodeMineRatio() const;
    // Score of one bonus shot after a win.
    virtual int GetMagicShootScore() const;
    virtual int GetWorldTickets() const;
    virtual float GetMinLife() const;
    virtual float GetLifePerGame() const;
    virtual float GetLifePerSecond() const;
    // Screen points per physics-world unit: the ball diameter / 1.5.
    virtual float GetPTRatio() const;
    // Finger travel that counts as a move: 1% of the window width.
    virtual int GetMinMovigPixels() const;

    // After the getters, so that their slots come first.
    virtual ~SharedConstants() = default;

private:
    SharedConstants() = default;
};
