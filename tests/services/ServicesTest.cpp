/*
 * Puts the services' shared state back to its start before and after each test, so no test sees
 * the singletons, settings or replies another one left.
 */
#include "ServicesTest.h"

#include "engine/ProtectedStorage.h"
#include "services/Achievements.h"
#include "services/AdmobHelper.h"
#include "services/GooglePlayServices.h"
#include "services/InAppPurchases.h"
#include "services/RazuzezEvuder.h"
#include "services/RequestWrapper.h"
#include "services/ServiceSettings.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"

namespace {
void resetServices() {
    GooglePlayServices::resetInstance();
    Achievements::resetInstance();
    InAppPurchases::resetInstance();
    AdmobHelper::resetInstance();
    VideoAds::resetInstance();
    Wallet::resetInstance();
    RazuzezEvuder::resetInstance();
    ServiceSettings::reset();
    engine::ProtectedStorage::resetInstance();
    RequestWrapper::resetCache();
    RequestWrapper::SetReplyAnswerForTesting(nullptr);
    JavaBridge::resetInstance();
}
}  // namespace

void ServicesTest::SetUp() {
    GameTest::SetUp();
    // The reset has to come first: it also resets JavaBridge, so the back-end installed after it
    // is the one the test runs with.
    resetServices();
    java = HostJavaBridge::install();
}

void ServicesTest::TearDown() {
    java = nullptr;
    resetServices();
    GameTest::TearDown();
}
