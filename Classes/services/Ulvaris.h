#pragma once
// The reporter of business events. Its reports go nowhere.
#include "board/EOnGameEndReason.h"

class Ulvaris {
public:
    static Ulvaris* getInstance();

    void ReportLevelLost(int level, int count, EOnGameEndReason reason);

private:
    Ulvaris() = default;
};
