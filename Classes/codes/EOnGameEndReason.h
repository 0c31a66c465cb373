#pragma once

// Why a level ended.
enum EOnGameEndReason {
    EOnGameEndWon = 0,
    EOnGameEndLost = 1,
    EOnGameEndOutOfShots = 2,
    EOnGameEndOutOfTime = 3,
};
