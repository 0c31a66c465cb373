// The level map's top menu and connection indicators.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>

#include "app/SharedFiles.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/MapScreen.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Size;
using engine::Vec2;
using map_screen::kLogTag;
using map_screen::kDigits;
using map_screen::visibleSize;
using map_screen::winSize;
using map_screen::frameWidth;

// Builds a separate menu at the origin for each group of buttons, so button positions are window
// coordinates. The settings button must come before the social and game services buttons, which
// are placed from its position and size.
void LevelsMapLayer::CreateTopMenu() {
    const Size window = winSize();
    const float barWidth = frameWidth("mapui_wood_bg.png");
    // The bar takes 16% of the visible width, and the other sizes in the coin, settings, social
    // and game services groups follow from s. At a visible width of 1000 and a bar image 320 wide,
    // s is 0.5. A width of 0 gives 1 instead of a division by zero.
    const float s = barWidth > 0.f ? 0.16f * visibleSize().width / barWidth : 1.f;
    auto openShop = [this](engine::Ref*) { openCoinsPopup(); };

    m_coinsMenu = engine::Menu::create();
    m_coinsMenu->setPosition(Vec2(0, 0));
    m_coinBarButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_wood_bg.png", "mapui_wood_bg.png", s, s,
                                                                     openShop, true);
    if (m_coinBarButton) {
        m_coinBarButton->StopAnimation();
        const Size box = m_coinBarButton->getBoundingBox().size;
        // For a bar of 160 by 60 in a window 1500 high, with s at 0.5, the point is (128, 1500 -
        // 30 - 13) = (128, 1457).
        const Vec2 bar(0.8f * box.width, window.height - 0.5f * box.height - 26.f * s);
        m_coinBarButton->setPosition(bar);
        m_coinsMenu->addChild(m_coinBarButton);
        // Keeps the largest reach to the right of the bar and, further down, the settings button.
        // In the same example the bar gives 128 + 192 = 320.
        m_topMenuWidth = std::max(m_topMenuWidth, bar.x + 1.2f * box.width);
        m_coinIconButton =
            ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_coin.png", "mapui_coin.png", s, s, openShop, true);
        if (m_coinIconButton) {
            // The coin sits on the bar's left end and the plus on its right end: for a bar at x
            // 128 and 160 wide, at 48 and 208. Both open the shop just as the bar does.
            m_coinIconButton->setPosition(Vec2(bar.x - 0.5f * box.width, bar.y));
            m_coinsMenu->addChild(m_coinIconButton);
        }
        m_coinPlusButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_plus_btn.png", "mapui_plus_btn.png",
                                                                          0.8f * s, 0.8f * s, openShop, true);
        if (m_coinPlusButton) {
            m_coinPlusButton->setPosition(Vec2(bar.x + 0.5f * box.width, bar.y));
            m_coinsMenu->addChild(m_coinPlusButton);
        }
        const std::string coins = std::to_string(Wallet::getInstance()->GetCoinsCount());
        const Size content = m_coinBarButton->getContentSize();
        m_coinsLabel = engine::LabelAtlas::create(coins, kDigits, 42, 70, '0');
        m_coinsShadowLabel = engine::LabelAtlas::create(coins, kDigits, 42, 70, '0');
        if (m_coinsLabel && m_coinsShadowLabel) {
            // The labels are children of the bar, so they are measured against its unscaled
            // content size and shrink with it. A content height of 113 gives a scale of 1.2.
            const float labelScale = 1.2f * content.height / 113.f;
            m_coinsLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_coinsLabel->setPosition(Vec2(content.width / 2.f, content.height / 2.f));
            m_coinsLabel->setScale(labelScale);
            m_coinBarButton->addChild(m_coinsLabel, 2);
            const float h = m_coinsLabel->getBoundingBox().size.height;
            m_coinsShadowLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            // The shadow is shifted right and down by 8% of the label's height, 8 points for a
            // height of 100, and its lower order keeps it behind the number.
            m_coinsShadowLabel->setPosition(m_coinsLabel->getPosition() + Vec2(0.08f * h, -0.08f * h));
            m_coinsShadowLabel->setScale(labelScale);
            m_coinsShadowLabel->setColor(engine::Color3B(69, 42, 29));
            m_coinBarButton->addChild(m_coinsShadowLabel, 0);
        }
    }
    addChild(m_coinsMenu, 10);

    const float r = 1.3f * s;
    m_settingsMenu = engine::Menu::create();
    m_settingsMenu->setPosition(Vec2(0, 0));
    ZerarozIvivirOdevIvod* settings = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
        "mapui_settings_btn.png", "mapui_settings_btn.png", r, r,
        [this](engine::Ref* sender) { openSettingsMenuButtonClicked(sender); }, true);
    // Both values live outside the block because the buttons above the settings button are stacked
    // from them.
    Vec2 settingsPos;
    Size settingsBox;
    if (settings) {
        settingsBox = settings->getBoundingBox().size;
        // The centre lies two thirds of the button's size from the corner: a button 90 wide stands
        // at x 60, which leaves 15 to the edge.
        settingsPos = Vec2(settingsBox.width / 1.5f, settingsBox.height / 1.5f);
        settings->setPosition(settingsPos);
        settings->StopAnimation();
        m_settingsMenu->addChild(settings);
        m_topMenuWidth = std::max(m_topMenuWidth, settingsPos.x + 1.2f * settingsBox.width);
    }
    addChild(m_settingsMenu, 10);

    m_socialMenu = engine::Menu::create();
    m_socialMenu->setPosition(Vec2(0, 0));
    m_socialButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
        "mapui_fb_btn.png", "mapui_fb_btn.png", r, r,
        [this](engine::Ref* sender) { connectFcebookButtonClicked(sender); }, true);
    if (m_socialButton) {
        // The column rises in steps of 1.2 heights, with the game services button on the first
        // step and this one on the second. At a height of 100 that leaves gaps of 20.
        m_socialButton->setPosition(Vec2(settingsPos.x, settingsPos.y + 2.4f * settingsBox.height));
        m_socialButton->StopAnimation();
        RazuzezEvuder::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
            if (status == fbLoggedIn) {
                setFacebookVisibility(false);
                // For a player who is already logged in the opacity is set directly as well, so
                // the button is not left to the fade.
                m_socialButton->setOpacity(0);
            }
        });
        m_socialMenu->addChild(m_socialButton);
    }
    addChild(m_socialMenu, 10);

    m_gameServicesMenu = engine::Menu::create();
    m_gameServicesMenu->setPosition(Vec2(0, 0));
    m_gameServicesButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_google_btn.png",
                                                                          "mapui_google_btn.png", r, r,
                                                                          [](engine::Ref*) {}, true);
    if (m_gameServicesButton) {
        m_gameServicesButton->setPosition(Vec2(settingsPos.x, settingsPos.y + 1.2f * settingsBox.height));
        m_gameServicesButton->StopAnimation();
        m_gameServicesMenu->addChild(m_gameServicesButton);
    }
    addChild(m_gameServicesMenu, 10);
    m_topMenus.push_back(m_gameServicesMenu);

    m_starterPackMenu = engine::Menu::create();
    m_starterPackMenu->setPosition(Vec2(0, 0));
    m_starterPackButton = ZerarozIvivirOdevIvod::menuWithFileImageNames(
        "starter_pack_btn.png", [this](engine::Ref* sender) { StarterPackClicked(sender); }, true);
    if (m_starterPackButton) {
        const float t = 0.2f * window.width / m_starterPackButton->getContentSize().width;
        m_starterPackButton->setScale(t);
        const Size box = m_starterPackButton->getBoundingBox().size;
        m_starterPackShownPos = Vec2(0.6f * box.width, window.height - 1.05f * box.height);
        // The hidden place is 1.25 widths to the left. For a button 200 wide the centre moves from
        // 120 to -130, so its right edge ends at -30, outside the window.
        m_starterPackHiddenPos = Vec2(m_starterPackShownPos.x - 1.25f * box.width, m_starterPackShownPos.y);
        m_starterPackButton->setPosition(m_starterPackShownPos);
        // After the purchase the button is still built and added, but takes no taps and is not
        // seen.
        if (engine::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false)) {
            m_starterPackButton->setEnabled(false);
            m_starterPackButton->setVisible(false);
        }
        m_starterPackMenu->addChild(m_starterPackButton);
    }
    addChild(m_starterPackMenu, 10);

    m_menuHidden = false;
    // The buttons have just been placed where they are shown, so the flag is cleared first, and a
    // greatest level of 0 then slides the menu away.
    if (LevelsFactory::getInstance()->GetGreatestLevel() == 0) HideMenu();
    m_topMenus.push_back(m_socialMenu);
    m_topMenus.push_back(m_settingsMenu);
    m_topMenus.push_back(m_coinsMenu);
}

// Both signs use the same image at the same spot. The pending one starts transparent and the
// offline one, which carries the cross, is switched by visibility.
void LevelsMapLayer::setUpConnectionIndicators(float mapScale) {
    const Size window = winSize();
    const SharedFiles* files = SharedFiles::getInstance();
    m_pendingIndicator = engine::Sprite::create(files->GetWifiImage());
    m_offlineIndicator = engine::Sprite::create(files->GetWifiImage());
    if (!m_pendingIndicator || !m_offlineIndicator) return;
    m_pendingIndicator->setScale(0.5f * mapScale);
    const Size box = m_pendingIndicator->getBoundingBox().size;
    // The centre is two thirds of the width from the right edge: a sign 60 wide is centred 40 from
    // it and leaves 10.
    m_pendingIndicator->setPosition(Vec2(window.width - box.width / 1.5f, 1.1f * box.height * 0.5f));
    m_pendingIndicator->setOpacity(0);
    addChild(m_pendingIndicator, 2);
    m_offlineIndicator->setScale(visibleSize().width / (7.f * m_offlineIndicator->getContentSize().width));
    m_offlineIndicator->setPosition(m_pendingIndicator->getPosition());
    if (engine::Sprite* cross = engine::Sprite::create(files->GetWifiXImage())) {
        cross->setScale(0.6f * box.width / cross->getContentSize().width / mapScale);
        cross->setAnchorPoint(Vec2(-0.85f, -1.1f));
        cross->setRotation(5.f);
        m_offlineIndicator->addChild(cross, 1);
    }
    addChild(m_offlineIndicator, 2);
    // Called once the signs exist, so the offline sign is right from the start and does not wait
    // for a later check.
    updateNetworkConnection(0.f);
}

void LevelsMapLayer::updateNetworkConnection(float) {
    const bool online = RazuzezEvuder::getInstance()->buHasInternetConnection();
    if (m_offlineIndicator) m_offlineIndicator->setVisible(!online);
    // Being offline drops the whole pending count, which stops the blinking while the offline sign
    // is up.
    if (!online) DecreasePendingRequests(true);
}

void LevelsMapLayer::EnableTopMenu(bool enabled) {
    for (engine::Menu* menu : m_topMenus) menu->setEnabled(enabled);
}

void LevelsMapLayer::OnCoinsCountChanged(Wallet*, const int& count) {
    engine::log(engine::LogLevel::Info, kLogTag, "Coins count changed: %d", count);
    // Number and shadow are separate labels and must change together, or the old count would show
    // behind the new one.
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(count));
    if (m_coinsShadowLabel) m_coinsShadowLabel->setString(std::to_string(count));
}
