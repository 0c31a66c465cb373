#include "ServicesTest.h"

#include "services/Achievements.h"
#include "services/GooglePlayServices.h"
#include "services/RequestWrapper.h"

namespace {
void resetServices() {
    GooglePlayServices::resetInstance();
    Achievements::resetInstance();
    RequestWrapper::resetCache();
    JavaBridge::resetInstance();
}
}  // namespace

void ServicesTest::SetUp() {
    GameTest::SetUp();
    resetServices();
    java = HostJavaBridge::install();
}

void ServicesTest::TearDown() {
    java = nullptr;
    resetServices();
    GameTest::TearDown();
}
