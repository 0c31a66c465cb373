#pragma once
// The running map against a scripted store: the network, the store's prices and billing results
// delivered from a Java thread.
#include <string>
#include <thread>

#include "FrontendTest.h"
#include "engine/ui/Helper.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/HostJavaBridge.h"
#include "services/InAppPurchases.h"
#include "services/RazuzezEvuder.h"
#include "ui/ErrorPopup.h"
#include "ui/WidgetUtils.h"

class MapStoreTest : public FrontendTest {
protected:
    static constexpr const char* kStore = "plinkora/InAppPurchases";

    void SetUp() override {
        FrontendTest::SetUp();
        RazuzezEvuder::resetInstance();
        InAppPurchases::resetInstance();
        java = HostJavaBridge::install();
        online(true);
        java->answer(kStore, "GetLocalePrice", JavaResult(std::string("0,99 EUR")));
        map = buildMap();
    }
    void TearDown() override {
        FrontendTest::TearDown();
        InAppPurchases::resetInstance();
        RazuzezEvuder::resetInstance();
        JavaBridge::resetInstance();
    }
    void online(bool on) { java->answer("plinkora/JubravaActivity", "HasInternetConnection", on); }
    // A billing result from a Java thread, delivered by the store's next frames.
    void billing(int product, ETransactionStatus status) {
        std::thread javaThread([=] { InAppPurchases::purchaseFinished(product, status); });
        javaThread.join();
        runner.step(3);
    }
    ErrorPopup* openError() const {
        for (engine::Node* child : map->getChildren()) {
            auto* error = dynamic_cast<ErrorPopup*>(child);
            if (error && error->m_isOpen) return error;
        }
        return nullptr;
    }
    size_t buys() const { return java->callsOf(kStore, "Buy").size(); }

    HostJavaBridge* java = nullptr;
    LevelsMapLayer* map = nullptr;
};
