#include "services/Ulvaris.h"

Ulvaris* Ulvaris::getInstance() {
    static Ulvaris* instance = new Ulvaris();
    return instance;
}

void Ulvaris::ReportCustomClickedCallToAction(const char*, const char*) {}

void Ulvaris::ReportLevelLost(int, int, EOnGameEndReason) {}
