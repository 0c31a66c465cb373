/*
 * Prepares the services around a level scene and acts on that scene as a player would. The base
 * fixture is set up first and torn down first, with the service singletons reset after it each
 * time. A test calls play() before stock() or click(), since these reach into the open scene,
 * while online() and videoAvailable() only script answers of the Java side.
 */
#include "LevelPlayExtrasTest.h"

#include <gtest/gtest.h>

#include "board/Boost.h"
#include "scenes/frontend/CoinsPopup.h"
#include "services/JavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/BasePopUp.h"
#include "ui/UiTest.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {
void resetServices() {
    VideoAds::resetInstance();
    Wallet::resetInstance();
    RazuzezEvuder::resetInstance();
    JavaBridge::resetInstance();
}
}  // namespace

void LevelPlayExtrasTest::SetUp() {
    LevelSceneTest::SetUp();
    resetServices();
    // Installed after the reset, which drops the JavaBridge instance.
    java = HostJavaBridge::install();
    CoinsPopup::RegisterAsCoinShop();
    UiTest::InstallCoinCounterFrames();
}

void LevelPlayExtrasTest::TearDown() {
    LevelSceneTest::TearDown();
    BasePopUp::SetCoinShopFactory({});
    java = nullptr;
    resetServices();
}

void LevelPlayExtrasTest::play(int level) {
    open(level);
    ASSERT_TRUE(waitForInput());
}

int LevelPlayExtrasTest::stored(BoostTypes type) {
    Boost boost(type, nullptr, Boost::KeyFor(type));
    boost.Load();
    return boost.GetCount();
}

void LevelPlayExtrasTest::stock(BoostTypes type, int count) {
    Boost boost(type, nullptr, Boost::KeyFor(type));
    boost.SetCount(count);
    boost.Save();
    // The bar's counter is another Boost object, so it has to reload what was just saved.
    scene->GetBoostItems().at(type).counter->Load();
}

void LevelPlayExtrasTest::click(BoostTypes type) { scene->GetBoostButton(type)->activate(); }

void LevelPlayExtrasTest::tap(engine::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    const engine::Size size = widget->getContentSize();
    runner.tap(widget->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
}

void LevelPlayExtrasTest::online(bool on) { java->answer("plinkora/JubravaActivity", "HasInternetConnection", on); }

void LevelPlayExtrasTest::videoAvailable(bool on) { java->answer("plinkora/VideoAds", "canShow", on); }
