#pragma once
// The base of the level map: what the map offers through popups besides the map itself (the
// settings popup with its four toggles, the reset confirmation, the social connect popup) and the
// five hooks through which it drives the screen built on it.
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "services/fbEErrorCode.h"

class BasePopUp;

namespace engine::ui {
class Button;
}

class WelcomeScreen : public engine::Layer {
public:
    static constexpr const char* kSettingsLayout = "settings.json";
    static constexpr const char* kResetLayout = "popup_resetconfirm.json";
    static constexpr const char* kConnectLayout = "connect_fb.json";

    // The pages of the web host of the service settings, for the settings' privacy and terms.
    static constexpr const char* kPrivacyPolicyPage = "/jubrava/privacy_policy.php";
    static constexpr const char* kTermsPage = "/jubrava/tos.php";
    // The unit whose promotion the more-games buttons show.
    static constexpr const char* kMoreGamesUnit = "moregames";

    // Preloading for the loading scene: the bubbles sheet and the main theme.
    static void PreloadCache();
    // A scene holding a plain layer (no welcome screen); nothing calls it.
    static engine::Scene* createScene();

    bool init() override;
    ~WelcomeScreen() override;
    // Does nothing; the map answers Back itself.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    virtual void FacebookReload() = 0;
    virtual void PopupOpened() = 0;
    virtual void PopupClosed() = 0;
    virtual void setFacebookVisibility(bool visible) = 0;
    virtual bool getFacebookVisibility() = 0;

    void openSettingsMenuButtonClicked(engine::Ref* sender);
    void SettingsPopupOpened();
    void SettingsPopupClosed();
    void settingsSoundButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void settingsMusicButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void settingsNotificationsOnOffClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void settingsFacebookButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void settingsRefreshSoundButtonImage();
    void settingsRefreshMusicButtonImage();
    void settingsRefreshFacebookButtonImage();
    void SetNotificationsButtonText();
    void settingsSecondaryPopupOpened();
    void settingsSecondaryPopupClosed();
    void settingsResetDataClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void YesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void NoButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // Open the page in the platform's browser; no button has them yet.
    void settingsPrivacyAndPolicyClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void settingsToSClicked(engine::Ref* sender, engine::ui::TouchEventType type);

    // The screen's own exit popup, which nothing makes yet: leave, stay, or a promotion of another
    // game pushed over the screen (only with one to show and nothing bought).
    void ExitYesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void ExitNoButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void ExitMoreGamesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);

    // The social connect popup of the top menu's social button, and the login and logout.
    static constexpr const char* kLoginPermissions = "user_friends, public_profile";
    // The connect layout's labels tagged 6000-6004 take the popup's large font, scaled down.
    static void StyleConnectLabels(BasePopUp* popup);
    void connectFcebookButtonClicked(engine::Ref* sender);
    void FacebookPopupOpened();
    void FacebookPopupClosed();
    void ConnectToFacebookClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // Answers: they act on the welcome screen then running, if any.
    static void OnFacebookLoginResult(const fbEErrorCode& code);
    static void OnFacebookLogoutResult(const fbEErrorCode& code);
    void NotifyPopupClosed() { PopupClosed(); }
    // From a login's start to its answer: the screen stays dimmed and locked, no second login starts.
    bool isLoginPending() const { return m_loginPending; }
    void ExitPopupOpened() { PopupOpened(); }
    void ExitPopupClosed() { PopupClosed(); }

    BasePopUp* getSettingsPopup() const { return m_settingsPopup; }
    BasePopUp* getResetPopup() const { return m_resetPopup; }
    BasePopUp* getConnectPopup() const { return m_connectPopup; }
    engine::ui::Button* getPopupLoginButton() const { return m_popupLoginButton; }
    bool isSettingsOpen() const { return m_isSettingsOpen; }

protected:
    // Run again after a reset of the player's data: the map's entering routine.
    virtual void ReenterAfterReset() {}
    // The settings popup's toggles, scroll view, close button and Back, with the screen's Back.
    void setSettingsTouch(bool on);
    // Every login of this screen starts here: it dims and locks the running scene and asks the
    // social network; false when one is already under way. The answer goes to
    // OnFacebookLoginResult once the screen that started it has dropped its lock.
    bool StartLogin();
    // "Failed to login" with the text, over the screen (closing it ends the popup-open state), and
    // the connect button shown again.
    void ShowLoginError(const char* text);

    engine::ui::Button* m_settingsSoundButton = nullptr;
    engine::ui::Button* m_settingsMusicButton = nullptr;
    engine::ui::Button* m_settingsFacebookButton = nullptr;
    engine::ui::Button* m_popupLoginButton = nullptr;
    engine::ui::Button* m_settingsNotificationsButton = nullptr;
    engine::ui::Button* m_musicSwitch = nullptr;
    engine::ui::Button* m_soundSwitch = nullptr;
    engine::ui::Button* m_notificationsSwitch = nullptr;
    engine::ui::Button* m_facebookSwitch = nullptr;
    BasePopUp* m_resetPopup = nullptr;
    BasePopUp* m_connectPopup = nullptr;
    BasePopUp* m_settingsPopup = nullptr;
    engine::Ref* m_exitConfirmPopup = nullptr;
    bool m_isSettingsOpen = false;
    bool m_loginPending = false;
};
