#pragma once
// The map's screens that no button opens yet, driven by calling their handlers: a scripted Java
// side (online unless a test says otherwise), the achievements caught as they are published, and
// the sheets whose frames the gift popup shows.
#include <string>
#include <vector>

#include "FrontendTest.h"
#include "app/SharedFiles.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "services/Achievements.h"
#include "codes/EAchievementType.h"
#include "services/HostJavaBridge.h"
#include "services/RazuzezEvuder.h"
#include "services/VideoAds.h"
#include "ui/BasePopUp.h"

class MapDormantTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        RazuzezEvuder::resetInstance();
        VideoAds::resetInstance();
        Achievements::resetInstance();
        java = HostJavaBridge::install();
        online(true);
        Achievements::getInstance()->setListener([this](EAchievementType a) { achievements.push_back(a); });
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetBubblesPlist());
        frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetWorldTicketsPlist());
    }
    void TearDown() override {
        FrontendTest::TearDown();
        Achievements::resetInstance();
        VideoAds::resetInstance();
        RazuzezEvuder::resetInstance();
        JavaBridge::resetInstance();
    }
    void online(bool on) { java->answer("plinkora/JubravaActivity", "HasInternetConnection", on); }
    // The open popup on the map built from the layout that holds `widget`, the newest first.
    static BasePopUp* openPopupWith(LevelsMapLayer* map, const char* widget) {
        const auto& children = map->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* popup = dynamic_cast<BasePopUp*>(*it);
            if (popup && popup->m_isOpen && !popup->isClosing() && popup->getChildByName(widget)) return popup;
        }
        return nullptr;
    }
    // Closes the popup as its close button does and lets the motion end.
    void closeWithButton(BasePopUp* popup) {
        popup->CloseWithPresetCallback();
        runner.advance(1.f);
    }

    HostJavaBridge* java = nullptr;
    std::vector<EAchievementType> achievements;
};
