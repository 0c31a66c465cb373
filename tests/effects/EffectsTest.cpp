/*
 * Base set-up runs first, then file look-ups go to the test's own folder and ball-scaled sizes get
 * a factor of one.
 */
#include "effects/EffectsTest.h"

#include "app/SharedMembers.h"
#include "engine/FileUtils.h"

void EffectsTest::SetUp() {
    GameTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
    SharedMembers::getInstance()->m_ballDiameter = 38.0;
}
