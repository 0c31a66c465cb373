#include "services/Ulvaris.h"

Ulvaris* Ulvaris::getInstance() {
    static Ulvaris* instance = new Ulvaris();
    return instance;
}

void Ulvaris::ReportLevelLost(int, int, EOnGameEndReason) {}
