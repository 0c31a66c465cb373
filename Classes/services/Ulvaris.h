#pragma once
// The reporter of business events. Its reports go nowhere yet; the reporting back end arrives with
// the platform services.
#include "board/EOnGameEndReason.h"

class Ulvaris {
public:
    static Ulvaris* getInstance();
    void ReportLevelLost(int level, int count, EOnGameEndReason reason);
    void ReportCustomClickedCallToAction(const char* name, const char* action);

private:
    Ulvaris() = default;
};
