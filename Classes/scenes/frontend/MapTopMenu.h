#pragma once
// The buttons over the level map's edges: the coin bar with its coin icon, plus button and count,
// the settings, social and game-services buttons down the left, the starter-pack button, the rate
// button in the top right corner, and the two connection indicators in the bottom right. The map
// owns one and builds it once; every node lives in the map layer's tree for the layer's life and is
// also held here. The buttons run the hooks the map gives. The menus slide out together (while a
// popup is open or the map scrolls) and all but the starter pack's are switched on and off together.
#include <functional>
#include <iterator>
#include <vector>

#include "engine/Geometry.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "ui/ZerarozIvivirOdevIvod.h"

class MapTopMenu {
public:
    struct Hooks {
        std::function<void()> openShop;
        engine::MenuCallback settings;
        engine::MenuCallback social;
        engine::MenuCallback gameServices;
        engine::MenuCallback starterPack;
        // Called at once while the menu is built when the player is logged in to the social network.
        std::function<void()> loggedIn;
    };

    // The rate button at the top right, in its own menu over everything but the popups; disabled and
    // hidden without an internet connection.
    void BuildRateButton(engine::Node* layer, const engine::MenuCallback& rate);
    // The coin menu, the side buttons and the starter pack (hidden once it is bought); slid out at
    // once when `slidOut` (a player who has finished no level).
    void Build(engine::Node* layer, const Hooks& hooks, bool slidOut);
    // The pending-request sign (invisible until it blinks) and the offline sign with its cross; false
    // (nothing added) without their picture.
    bool BuildIndicators(engine::Node* layer, float mapScale);

    // Slides the menus, the rate button and the starter pack out (`hide`) or back; nothing when they
    // are already there or the menu is not built.
    void Slide(bool hide);
    bool IsHidden() const { return m_menuHidden; }
    // Every menu but the starter pack's.
    void Enable(bool enabled);
    // The coin count and its shadow show `count`.
    void ShowCoins(int count);
    void ShowOffline(bool offline);
    // The pending sign fades in and out until it is stopped, which leaves it invisible.
    void BlinkPending(bool on);
    // The social button fades in and takes taps, or fades out and takes none.
    void FadeSocial(bool visible);
    // True before the menu is built.
    bool IsSocialEnabled() const;
    // The window boxes of the buttons along the top (the coin bar with its ends, the starter pack and
    // the rate button while shown) at their places with the menus out, as they stand or, `resting`,
    // with the starter pack at the size its pulse starts from; none before the build.
    std::vector<engine::Rect> ShownBoxes(bool resting = false) const;
    // After the starter pack is bought: its button goes for good.
    void HideStarterPack();

    engine::Menu* GetCoinsMenu() const { return m_coinsMenu.get(); }
    engine::LabelAtlas* GetCoinsLabel() const { return m_coinsLabel.get(); }
    ZerarozIvivirOdevIvod* GetCoinIconButton() const { return m_coinIconButton.get(); }
    ZerarozIvivirOdevIvod* GetCoinPlusButton() const { return m_coinPlusButton.get(); }
    engine::Menu* GetSettingsMenu() const { return m_settingsMenu.get(); }
    engine::Menu* GetSocialMenu() const { return m_socialMenu.get(); }
    engine::Menu* GetGameServicesMenu() const { return m_gameServicesMenu.get(); }
    engine::Menu* GetStarterPackMenu() const { return m_starterPackMenu.get(); }
    ZerarozIvivirOdevIvod* GetGameServicesButton() const { return m_gameServicesButton.get(); }
    ZerarozIvivirOdevIvod* GetSocialButton() const { return m_socialButton.get(); }
    ZerarozIvivirOdevIvod* GetRateButton() const { return m_rateButton.get(); }
    ZerarozIvivirOdevIvod* GetStarterPackButton() const { return m_starterPackButton.get(); }
    engine::Sprite* GetOfflineIndicator() const { return m_offlineIndicator.get(); }

private:
    // Each in a menu of its own at (0, 0), added to the layer; the menu is returned.
    engine::Menu* addInMenu(engine::Node* layer, engine::MenuItem* item);
    void buildCoinBar(engine::Node* layer, float s, const std::function<void()>& openShop);
    // Scales the count (and its shadow) to fit its box on the bar, centred in it.
    void fitCount();
    void buildSideButtons(engine::Node* layer, float s, const Hooks& hooks);
    void buildStarterPack(engine::Node* layer, const engine::MenuCallback& starterPack);

    // How far the left-hand menus slide out to the left.
    float m_topMenuWidth = 0.f;
    bool m_menuHidden = false;
    engine::RefPtr<engine::Menu> m_coinsMenu;
    engine::RefPtr<engine::Menu> m_settingsMenu;
    engine::RefPtr<engine::Menu> m_socialMenu;
    engine::RefPtr<engine::Menu> m_gameServicesMenu;
    engine::RefPtr<engine::Menu> m_starterPackMenu;
    // The menus switched on and off together.
    std::vector<engine::Menu*> m_topMenus;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_coinBarButton;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_coinIconButton;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_coinPlusButton;
    engine::RefPtr<engine::LabelAtlas> m_coinsLabel;
    engine::RefPtr<engine::LabelAtlas> m_coinsShadowLabel;
    // In the bar's units: the part between the coin and the plus, and the count's largest scale.
    engine::Rect m_countBox;
    float m_countScale = 1.f;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_socialButton;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_gameServicesButton;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_starterPackButton;
    engine::Vec2 m_starterPackShownPos;
    engine::Vec2 m_starterPackHiddenPos;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_rateButton;
    engine::Vec2 m_rateButtonShownPos;
    engine::Vec2 m_rateButtonHiddenPos;
    engine::RefPtr<engine::Sprite> m_pendingIndicator;
    engine::RefPtr<engine::Sprite> m_offlineIndicator;
};
