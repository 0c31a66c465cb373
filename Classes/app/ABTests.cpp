/*
 * Turns three stored settings into variant numbers. Each call reads the store again, so a changed
 * key shows at the next call, and with no keys stored the results are 0, 2 and -1.
 */
#include "app/ABTests.h"

#include "app/Singleton.h"
#include "engine/UserDefault.h"

ABTests* ABTests::getInstance() {
    return Singleton<ABTests>::get([] { return new ABTests(); });
}

void ABTests::resetInstance() { Singleton<ABTests>::reset(); }

int ABTests::AimingMethod() const {
    const int value = engine::UserDefault::getInstance()->getIntegerForKey("aimType", 0);
    if (value <= 32) return 0;
    if (value <= 66) return 2;
    return 3;
}

int ABTests::ComicsMethod() const {
    return engine::UserDefault::getInstance()->getBoolForKey("showComicsAB", false) ? 0 : 2;
}

int ABTests::GetLevelsTestGroup() const {
    return engine::UserDefault::getInstance()->getBoolForKey("UseDiffLevels", false) ? 1 : -1;
}
