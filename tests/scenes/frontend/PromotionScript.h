#pragma once
// The cross-promotion library's side of a more-games button, scripted on the host Java bridge: its
// answers, and the promotion screen they lead to.
#include <string>

#include "TestImages.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "services/CrossPromoterScene.h"
#include "services/HostJavaBridge.h"

namespace promotion_script {

inline constexpr const char* kBridge = "com/quendor/crosspromotion/CrossPromotionBridge";

// What the library and the store hold when the button is tapped.
struct Case {
    const char* name;
    bool hasAd;
    bool picture;  // the ad comes with a picture to show
    bool bought;   // "did_buy"
    bool adAsked;
};

inline void script(HostJavaBridge* java, const Case& c) {
    java->answer(kBridge, "hasAdForUnit", JavaResult(c.hasAd));
    java->answer(kBridge, "adForUnit",
                 c.picture ? JavaResult(JavaRecord{{"promoName", std::string("Farm")},
                                                   {"ad", std::string("farm_ad")},
                                                   {"ad_image_arr", engine::testing::TestImages::png(300, 200)}})
                           : JavaResult());
    engine::UserDefault::getInstance()->setBoolForKey("did_buy", c.bought);
    java->clearCalls();
}

inline size_t adsAsked(const HostJavaBridge* java) { return java->callsOf(kBridge, "adForUnit").size(); }

// The promotion on screen, or null.
inline CrossPromoterScene* shown() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<CrossPromoterScene*>(running->getChildren().front());
}

}  // namespace promotion_script
