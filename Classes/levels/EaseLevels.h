#pragma once
// Makes a level a little easier for a player who keeps losing it: after more than five losses and
// two hours since the level was last played it is marked as eased, and on every other attempt
// the filled board gets a few more bubbles of matching colour. Data per user and level number.
#include "codes/EOnGameEndReason.h"

class BoardProtocol;

class EaseLevels {
public:
    static EaseLevels* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();
    virtual ~EaseLevels() = default;

    int GetLoseCount(int level) const;
    void StoreLevelData(int level, int ease, int losses, long time);
    // 1 on an eased level with an even loss count, else 0.
    int GetLevelEaseScale(int level) const;
    void UpdateEasierLevel(int level);
    void OnWinLevel(int level);
    void OnLoseLevel(int level, EOnGameEndReason reason);
    void MakeEasier(BoardProtocol* board, int level);

private:
    EaseLevels() = default;
};
