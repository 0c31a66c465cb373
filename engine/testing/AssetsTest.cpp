/*
 * Replaces the FileUtils instance around each test, so that its search path does not reach the
 * next one.
 */
#include "AssetsTest.h"

#include "engine/FileUtils.h"

namespace engine::testing {

void AssetsTest::SetUp() {
    EngineTest::SetUp();
    FileUtils::resetInstance();
    FileUtils::getInstance()->setSearchPaths({assets.path()});
}

void AssetsTest::TearDown() {
    EngineTest::TearDown();
    FileUtils::resetInstance();
}

}  // namespace engine::testing
