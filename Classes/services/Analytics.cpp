#include "services/Analytics.h"

Analytics* Analytics::getInstance() {
    static Analytics* instance = new Analytics();
    return instance;
}

void Analytics::setUser(const char*) {}
void Analytics::trackScreen(const char*) {}
void Analytics::trackEvent(const char*, const char*, const char*, int) {}
void Analytics::trackEvent(const char*, const char*, const char*) {}
void Analytics::FirebaseEvent(const char*, const char*) {}
