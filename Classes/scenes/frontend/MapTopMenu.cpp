#include "scenes/frontend/MapTopMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/SharedFiles.h"
#include "engine/FadeTo.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/UserDefault.h"
#include "scenes/frontend/MapScreen.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/WidgetUtils.h"

using engine::Size;
using engine::Vec2;
using map_screen::frameWidth;
using map_screen::visibleSize;
using map_screen::winSize;

namespace {

// Over the map, under the popups.
constexpr int kMenuZ = 10;
constexpr int kRateMenuZ = 110;
constexpr int kIndicatorZ = 2;

// The rate button: this part of the window's width wide, its centre this many of its boxes in from
// the top right corner, right of the path's top right button at the map's bottom end (x 575 of
// 720 there); hidden, it sits half a box beyond the corner.
constexpr float kRateWidthShare = 0.18f;
constexpr float kRateInsetX = 1.85f;
constexpr float kRateInsetY = 1.65f;
constexpr float kRateHiddenOut = 0.5f;

// The coin bar is this part of the visible width wide; its scale s scales every other button. Its
// centre is 0.7 of its box from the left edge, and its top 26 s below the window's top. With the coin
// and the plus on its ends it stays left of the path's top left button where the map rests at its
// bottom end (x 136 of 720 there), so no level is half hidden under it.
constexpr const char* kBarFrame = "mapui_wood_bg.png";
constexpr float kBarWidthShare = 0.13f;
constexpr float kBarX = 0.7f;
constexpr float kBarTopGap = 26.f;
// The plus button is smaller than the bar's scale; the icon and the plus sit on the bar's two ends.
constexpr float kPlusScale = 0.8f;
// The menus slide out this many boxes beyond the centre of the coin bar and of the settings button.
constexpr float kSlideMargin = 1.2f;
// The coin count: glyphs of the digits' atlas, as tall as 1.2 bar heights of 113 units, with a brown
// shadow 8 % of its height down and to the right.
constexpr int kGlyphWidth = 42;
constexpr int kGlyphHeight = 70;
constexpr float kCountScale = 1.2f;
constexpr float kCountUnits = 113.f;
constexpr float kShadowOffset = 0.08f;
// A count too wide for the bar shrinks to stay this part of the bar's width clear of the coin and
// of the plus.
constexpr float kCountGap = 0.03f;
const engine::Color3B kShadowColour(69, 42, 29);

// The settings, social and game-services buttons, 1.3 s; the settings button's centre is its box
// ÷ 1.5 from the bottom left corner and the other two stand 2.4 and 1.2 of its boxes above it.
constexpr float kSideScale = 1.3f;
constexpr float kSettingsInset = 1.5f;
constexpr float kSocialRise = 2.4f;
constexpr float kGameServicesRise = 1.2f;

// The starter pack: this part of the window's width wide, its centre 0.55 of its box from the left
// edge and 1.1 of its box below the top, clear of the coin bar and, while it pulses, of the level
// buttons beside it at the map's bottom end; hidden, 1.25 boxes further left.
constexpr float kStarterWidthShare = 0.17f;
constexpr float kStarterX = 0.55f;
constexpr float kStarterDrop = 1.1f;
constexpr float kStarterSlide = 1.25f;

// The indicators: the pending sign at half the map's scale, its centre its box ÷ 1.5 from the right
// edge and 1.1 half boxes up; the offline sign one seventh of the visible width wide, its centre
// 0.6 of its own box in from the right and bottom edges (whole in the corner), with its cross beside it.
constexpr float kPendingScale = 0.5f;
constexpr float kPendingInset = 1.5f;
constexpr float kPendingRise = 1.1f;
constexpr float kOfflineParts = 7.f;
constexpr float kOfflineInset = 0.6f;
constexpr float kCrossShare = 0.6f;
const Vec2 kCrossAnchor(-0.85f, -1.1f);
constexpr float kCrossRotation = 5.f;

constexpr float kSlideSeconds = 0.1f;
constexpr float kFadeSeconds = 0.5f;

}  // namespace

engine::Menu* MapTopMenu::addInMenu(engine::Node* layer, engine::MenuItem* item) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0, 0));
    if (item) menu->addChild(item);
    layer->addChild(menu, kMenuZ);
    return menu;
}

void MapTopMenu::BuildRateButton(engine::Node* layer, const engine::MenuCallback& rate) {
    const Size window = winSize();
    m_rateButton = ZerarozIvivirOdevIvod::menuWithSprites(engine::Sprite::create("pop_ups_rate_us.png"),
                                                          engine::Sprite::create("pop_ups_rate_us.png"), 1.f, 1.f,
                                                          rate, false);
    if (!m_rateButton) return;
    m_rateButton->setScale(kRateWidthShare * window.width / m_rateButton->getContentSize().width);
    const Size box = m_rateButton->getBoundingBox().size;
    m_rateButtonShownPos = Vec2(window.width - box.width / kRateInsetX, window.height - box.height / kRateInsetY);
    m_rateButtonHiddenPos =
        Vec2(window.width + kRateHiddenOut * box.width, window.height + kRateHiddenOut * box.height);
    m_rateButton->setPosition(m_rateButtonShownPos);
    engine::Menu* rateMenu = engine::Menu::create(m_rateButton.get());
    rateMenu->setAnchorPoint(Vec2(0, 0));
    rateMenu->setPosition(Vec2(0, 0));
    layer->addChild(rateMenu, kRateMenuZ);
    if (!RazuzezEvuder::getInstance()->buHasInternetConnection()) {
        m_rateButton->setEnabled(false);
        m_rateButton->setVisible(false);
    }
}

void MapTopMenu::Build(engine::Node* layer, const Hooks& hooks, bool slidOut) {
    const float barWidth = frameWidth(kBarFrame);
    const float s = barWidth > 0.f ? kBarWidthShare * visibleSize().width / barWidth : 1.f;
    buildCoinBar(layer, s, hooks.openShop);
    buildSideButtons(layer, s, hooks);
    buildStarterPack(layer, hooks.starterPack);
    m_menuHidden = false;
    if (slidOut) Slide(true);
    m_topMenus.push_back(m_socialMenu.get());
    m_topMenus.push_back(m_settingsMenu.get());
    m_topMenus.push_back(m_coinsMenu.get());
}

void MapTopMenu::buildCoinBar(engine::Node* layer, float s, const std::function<void()>& openShop) {
    const float windowHeight = winSize().height;
    auto shop = [openShop](engine::Ref*) { openShop(); };
    m_coinsMenu = engine::Menu::create();
    m_coinsMenu->setPosition(Vec2(0, 0));
    m_coinBarButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames(kBarFrame, kBarFrame, s, s, shop, true);
    if (m_coinBarButton) {
        m_coinBarButton->StopAnimation();
        const Size box = m_coinBarButton->getBoundingBox().size;
        const Vec2 bar(kBarX * box.width, windowHeight - 0.5f * box.height - kBarTopGap * s);
        m_coinBarButton->setPosition(bar);
        m_coinsMenu->addChild(m_coinBarButton.get());
        m_topMenuWidth = std::max(m_topMenuWidth, bar.x + kSlideMargin * box.width);
        m_coinIconButton =
            ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_coin.png", "mapui_coin.png", s, s, shop, true);
        if (m_coinIconButton) {
            m_coinIconButton->setPosition(Vec2(bar.x - 0.5f * box.width, bar.y));
            m_coinsMenu->addChild(m_coinIconButton.get());
        }
        m_coinPlusButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
            "mapui_plus_btn.png", "mapui_plus_btn.png", kPlusScale * s, kPlusScale * s, shop, true);
        if (m_coinPlusButton) {
            m_coinPlusButton->setPosition(Vec2(bar.x + 0.5f * box.width, bar.y));
            m_coinsMenu->addChild(m_coinPlusButton.get());
        }
        // The coin and the plus are drawn on the bar's ends: a touch there is the bar's, one button.
        for (ZerarozIvivirOdevIvod* part : {m_coinIconButton.get(), m_coinPlusButton.get()}) {
            if (part) part->setEnabled(false);
        }
        const std::string coins = std::to_string(Wallet::getInstance()->GetCoinsCount());
        const Size content = m_coinBarButton->getContentSize();
        m_coinsLabel = engine::LabelAtlas::create(coins, map_screen::kDigits, kGlyphWidth, kGlyphHeight, '0');
        m_coinsShadowLabel = engine::LabelAtlas::create(coins, map_screen::kDigits, kGlyphWidth, kGlyphHeight, '0');
        if (m_coinsLabel && m_coinsShadowLabel) {
            // The count's box is the bar between the coin and the plus drawn over its two ends.
            const float left = m_coinIconButton ? 0.5f * m_coinIconButton->getBoundingBox().size.width / s : 0.f;
            const float right = m_coinPlusButton ? 0.5f * m_coinPlusButton->getBoundingBox().size.width / s : 0.f;
            m_countBox = engine::Rect(left + kCountGap * content.width, 0.f,
                                      content.width - left - right - 2.f * kCountGap * content.width, content.height);
            m_countScale = kCountScale * content.height / kCountUnits;
            m_coinsLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_coinBarButton->addChild(m_coinsLabel.get(), 2);
            m_coinsShadowLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_coinsShadowLabel->setColor(kShadowColour);
            m_coinBarButton->addChild(m_coinsShadowLabel.get(), 0);
            fitCount();
        }
    }
    layer->addChild(m_coinsMenu.get(), kMenuZ);
}

void MapTopMenu::buildSideButtons(engine::Node* layer, float s, const Hooks& hooks) {
    const float r = kSideScale * s;
    ZerarozIvivirOdevIvod* settings = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
        "mapui_settings_btn.png", "mapui_settings_btn.png", r, r, hooks.settings, true);
    Vec2 settingsPos;
    Size settingsBox;
    if (settings) {
        settingsBox = settings->getBoundingBox().size;
        settingsPos = Vec2(settingsBox.width / kSettingsInset, settingsBox.height / kSettingsInset);
        settings->setPosition(settingsPos);
        settings->StopAnimation();
        m_topMenuWidth = std::max(m_topMenuWidth, settingsPos.x + kSlideMargin * settingsBox.width);
    }
    m_settingsMenu = addInMenu(layer, settings);

    m_socialButton =
        ZerarozIvivirOdevIvod::menuWithFileImageFrames("mapui_fb_btn.png", "mapui_fb_btn.png", r, r, hooks.social, true);
    if (m_socialButton) {
        m_socialButton->setPosition(Vec2(settingsPos.x, settingsPos.y + kSocialRise * settingsBox.height));
        m_socialButton->StopAnimation();
        RazuzezEvuder::getInstance()->fbIsLoggedIn([this, loggedIn = hooks.loggedIn](const fbELoginStatus& status) {
            if (status != fbLoggedIn) return;
            if (loggedIn) loggedIn();
            m_socialButton->setOpacity(0);
        });
    }
    m_socialMenu = addInMenu(layer, m_socialButton.get());

    m_gameServicesButton = ZerarozIvivirOdevIvod::menuWithFileImageFrames(
        "mapui_google_btn.png", "mapui_google_btn.png", r, r, hooks.gameServices, true);
    if (m_gameServicesButton) {
        m_gameServicesButton->setPosition(Vec2(settingsPos.x, settingsPos.y + kGameServicesRise * settingsBox.height));
        m_gameServicesButton->StopAnimation();
    }
    m_gameServicesMenu = addInMenu(layer, m_gameServicesButton.get());
    m_topMenus.push_back(m_gameServicesMenu.get());
}

void MapTopMenu::buildStarterPack(engine::Node* layer, const engine::MenuCallback& starterPack) {
    const Size window = winSize();
    m_starterPackButton = ZerarozIvivirOdevIvod::menuWithFileImageNames("starter_pack_btn.png", starterPack, true);
    if (m_starterPackButton) {
        // The pulse grows from this size, not the one the button was made with.
        const float scale = kStarterWidthShare * window.width / m_starterPackButton->getContentSize().width;
        m_starterPackButton->setBaseScale(scale, scale);
        const Size box = m_starterPackButton->getBoundingBox().size;
        m_starterPackShownPos = Vec2(kStarterX * box.width, window.height - kStarterDrop * box.height);
        m_starterPackHiddenPos = Vec2(m_starterPackShownPos.x - kStarterSlide * box.width, m_starterPackShownPos.y);
        m_starterPackButton->setPosition(m_starterPackShownPos);
        if (engine::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false)) {
            m_starterPackButton->setEnabled(false);
            m_starterPackButton->setVisible(false);
        }
    }
    m_starterPackMenu = addInMenu(layer, m_starterPackButton.get());
}

bool MapTopMenu::BuildIndicators(engine::Node* layer, float mapScale) {
    const Size window = winSize();
    const SharedFiles* files = SharedFiles::getInstance();
    m_pendingIndicator = engine::Sprite::create(files->GetWifiImage());
    m_offlineIndicator = engine::Sprite::create(files->GetWifiImage());
    if (!m_pendingIndicator || !m_offlineIndicator) return false;
    m_pendingIndicator->setScale(kPendingScale * mapScale);
    const Size box = m_pendingIndicator->getBoundingBox().size;
    m_pendingIndicator->setPosition(Vec2(window.width - box.width / kPendingInset, kPendingRise * box.height * 0.5f));
    m_pendingIndicator->setOpacity(0);
    layer->addChild(m_pendingIndicator.get(), kIndicatorZ);
    m_offlineIndicator->setScale(visibleSize().width / (kOfflineParts * m_offlineIndicator->getContentSize().width));
    // Bigger than the pending one: placed by its own size, whole in the corner.
    const Size offline = m_offlineIndicator->getBoundingBox().size;
    m_offlineIndicator->setPosition(Vec2(window.width - kOfflineInset * offline.width, kOfflineInset * offline.height));
    if (engine::Sprite* cross = engine::Sprite::create(files->GetWifiXImage())) {
        cross->setScale(kCrossShare * box.width / cross->getContentSize().width / mapScale);
        cross->setAnchorPoint(kCrossAnchor);
        cross->setRotation(kCrossRotation);
        m_offlineIndicator->addChild(cross, 1);
    }
    layer->addChild(m_offlineIndicator.get(), kIndicatorZ);
    return true;
}

void MapTopMenu::Slide(bool hide) {
    if (hide == m_menuHidden || !m_coinsMenu) return;
    engine::Node* const moving[] = {m_coinsMenu.get(),  m_socialMenu.get(),         m_settingsMenu.get(),
                                    m_rateButton.get(), m_gameServicesMenu.get(),   m_starterPackButton.get()};
    if (m_coinsMenu->getNumberOfRunningActions() > 0) {
        for (engine::Node* node : moving) {
            if (node) node->stopAllActions();
        }
    }
    m_menuHidden = hide;
    const float w = hide ? m_topMenuWidth : 0.f;
    const Vec2 targets[] = {Vec2(-w, 0),
                            Vec2(-w, 0),
                            Vec2(-w, -w),  // the settings menu slides out diagonally
                            hide ? m_rateButtonHiddenPos : m_rateButtonShownPos,
                            Vec2(-w, 0),
                            hide ? m_starterPackHiddenPos : m_starterPackShownPos};
    for (size_t i = 0; i < std::size(moving); ++i) {
        if (moving[i]) moving[i]->runAction(engine::MoveTo::create(kSlideSeconds, targets[i]));
    }
}

void MapTopMenu::Enable(bool enabled) {
    for (engine::Menu* menu : m_topMenus) menu->setEnabled(enabled);
}

void MapTopMenu::ShowCoins(int count) {
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(count));
    if (m_coinsShadowLabel) m_coinsShadowLabel->setString(std::to_string(count));
    fitCount();
}

void MapTopMenu::fitCount() {
    if (!m_coinsLabel || !m_coinsShadowLabel) return;
    utils::FitWidth(m_coinsLabel.get(), m_countScale, m_countBox.size.width);
    m_coinsLabel->setPosition(Vec2(m_countBox.getMidX(), m_countBox.getMidY()));
    const float h = m_coinsLabel->getBoundingBox().size.height;
    m_coinsShadowLabel->setScale(m_coinsLabel->getScaleX());
    m_coinsShadowLabel->setPosition(m_coinsLabel->getPosition() + Vec2(kShadowOffset * h, -kShadowOffset * h));
}

void MapTopMenu::ShowOffline(bool offline) {
    if (m_offlineIndicator) m_offlineIndicator->setVisible(offline);
}

void MapTopMenu::BlinkPending(bool on) {
    if (!m_pendingIndicator) return;
    if (on) {
        m_pendingIndicator->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeTo::create(kFadeSeconds, 255), engine::FadeTo::create(kFadeSeconds, 0)})));
        return;
    }
    m_pendingIndicator->stopAllActions();
    m_pendingIndicator->setOpacity(0);
}

void MapTopMenu::FadeSocial(bool visible) {
    if (!m_socialButton) return;
    m_socialButton->setEnabled(visible);
    m_socialButton->runAction(engine::FadeTo::create(kFadeSeconds, visible ? 255 : 0));
}

bool MapTopMenu::IsSocialEnabled() const { return !m_socialButton || m_socialButton->isEnabled(); }

std::vector<engine::Rect> MapTopMenu::ShownBoxes(bool resting) const {
    std::vector<engine::Rect> boxes;
    // Out, the coin menu stands at the window's origin.
    for (const ZerarozIvivirOdevIvod* part : {m_coinBarButton.get(), m_coinIconButton.get(), m_coinPlusButton.get()}) {
        if (part) boxes.push_back(part->getBoundingBox());
    }
    // `atBase`: the pulsing starter pack at the size it pulses from.
    const auto around = [&boxes](const ZerarozIvivirOdevIvod* button, const Vec2& centre, bool atBase) {
        if (!button || !button->isVisible()) return;
        const Size content = button->getContentSize();
        const Size box = atBase ? Size(content.width * std::abs(button->getBaseScaleX()),
                                       content.height * std::abs(button->getBaseScaleY()))
                                : button->getBoundingBox().size;
        boxes.emplace_back(centre.x - box.width / 2.f, centre.y - box.height / 2.f, box.width, box.height);
    };
    around(m_starterPackButton.get(), m_starterPackShownPos, resting);
    around(m_rateButton.get(), m_rateButtonShownPos, false);
    return boxes;
}

void MapTopMenu::HideStarterPack() {
    if (!m_starterPackButton) return;
    m_starterPackButton->setEnabled(false);
    m_starterPackButton->setVisible(false);
}
