#include "app/ABTests.h"

#include <memory>

#include "engine/UserDefault.h"

namespace {
std::unique_ptr<ABTests> s_instance;
}  // namespace

ABTests* ABTests::getInstance() {
    if (!s_instance) s_instance.reset(new ABTests());
    return s_instance.get();
}

void ABTests::resetInstance() { s_instance.reset(); }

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
