/*
 * Runs the popups laid over a front-end layer: settings, progress reset, exit and the social
 * login. A popup is created from a layout, added as a child and opened; its buttons mostly get
 * their handlers in the "opened" callback, and the "closed" callback undoes the bookkeeping.
 * Settings taps flip a flag in a shared singleton and then redraw the button from that flag. Login
 * and logout answers come back through static functions that look up whichever screen is running,
 * since the one that asked may have gone. The social visibility flag is true while logged out; it
 * is switched before the network answers and put back on failure.
 */
#include "scenes/frontend/WelcomeScreen.h"

#include <memory>

#include "app/FBUserDefault.h"
#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/CrossPromoter.h"
#include "services/CrossPromoterScene.h"
#include "services/InAppPurchases.h"
#include "services/Notifications.h"
#include "services/RazuzezEvuder.h"
#include "services/ServiceSettings.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"

using engine::ui::Button;
using engine::ui::TouchEventType;

namespace {

// Null when the layout has no child of that name or the child is not a Button. The helpers below
// accept that null, so a layout may leave a button out; `popup` itself must not be null.
Button* buttonNamed(BasePopUp* popup, const char* name) {
    return dynamic_cast<Button*>(popup->getChildByName(name));
}

// The focused look serves as the "off" picture: the refresh methods pass true when a setting is
// off or the player is logged out.
void setFocused(Button* button, bool focused) {
    if (button) button->setFocused(focused);
}

void setTouch(engine::ui::Widget* widget, bool on) {
    if (widget) widget->setTouchEnabled(on);
}

// The screen is captured as a raw pointer, so the button must not outlive it. The buttons wired
// here sit in popups that are added as the screen's children.
void listen(Button* button, WelcomeScreen* screen, void (WelcomeScreen::*handler)(engine::Ref*, TouchEventType)) {
    if (!button) return;
    button->addTouchEventListener([screen, handler](engine::Ref* sender, TouchEventType type) {
        (screen->*handler)(sender, type);
    });
}

}  // namespace

// Fills the shared frame and audio caches ahead of use; no WelcomeScreen instance is involved.
void WelcomeScreen::PreloadCache() {
    const SharedFiles* files = SharedFiles::getInstance();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(files->GetBubblesPlist());
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(files->GetMainBackgroundMusic());
}

// The child is a plain layer, not a WelcomeScreen, so while this scene runs runningWelcomeScreen()
// gives null and login or logout answers are dropped.
engine::Scene* WelcomeScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    return scene;
}

bool WelcomeScreen::init() {
    if (!Layer::init()) return false;
    setKeyboardEnabled(true);
    m_resetPopup = nullptr;
    m_connectPopup = nullptr;
    m_settingsPopup = nullptr;
    m_exitConfirmPopup = nullptr;
    m_settingsFacebookButton = nullptr;
    setTouchEnabled(true);
    return true;
}

// The exit popup is the one popup the screen holds a counted reference to, so it is released here;
// the others are held as bare pointers and belong to the node tree.
WelcomeScreen::~WelcomeScreen() {
    engine::log(engine::LogLevel::Info, "frontend", "destructing WelcomeScreen");
    if (m_exitConfirmPopup) {
        m_exitConfirmPopup->release();
        m_exitConfirmPopup = nullptr;
    }
}

void WelcomeScreen::onKeyReleased(engine::KeyCode, engine::Event*) {}

// The pointer doubles as the "already open" mark, so a second tap does nothing. The popup gets the
// pointer's address as well, since SettingsPopupClosed() does not clear it.
void WelcomeScreen::openSettingsMenuButtonClicked(engine::Ref*) {
    if (m_settingsPopup) return;
    // Must come before the popup is created: the default format applies to textures loaded from
    // then on. It is not put back afterwards.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    m_settingsPopup = BasePopUp::CreateHorizontal(
        this, kSettingsLayout, "x_btn", [this] { SettingsPopupClosed(); }, &m_settingsPopup, false, false);
    if (!m_settingsPopup) return;
    addChild(m_settingsPopup, BasePopUp::kPopupZOrder);
    m_musicSwitch = buttonNamed(m_settingsPopup, "switch");
    m_soundSwitch = buttonNamed(m_settingsPopup, "switch_1");
    m_notificationsSwitch = buttonNamed(m_settingsPopup, "switch_2");
    m_facebookSwitch = buttonNamed(m_settingsPopup, "switch_3");
    m_settingsSoundButton = buttonNamed(m_settingsPopup, "sound_btn");
    m_settingsMusicButton = buttonNamed(m_settingsPopup, "music_btn");
    m_settingsFacebookButton = buttonNamed(m_settingsPopup, "facebook_st_btn");
    m_settingsNotificationsButton = buttonNamed(m_settingsPopup, "notifications_btn");
    for (Button* button : {m_musicSwitch, m_soundSwitch, m_notificationsSwitch, m_facebookSwitch,
                           m_settingsSoundButton, m_settingsMusicButton, m_settingsFacebookButton,
                           m_settingsNotificationsButton}) {
        if (button) button->setIdlePulseEnabled(false);
    }
    // The cast turns a WelcomeScreen method into the popup's general selector type; it is valid
    // because the object handed to the popup as its owner is this WelcomeScreen.
    m_settingsPopup->Open(static_cast<BasePopUp::OpenedSelector>(&WelcomeScreen::SettingsPopupOpened));
}

// Wires the rows only once the popup has opened, so a tap during the opening cannot change a
// setting. Each row's button and its switch share one handler, and each row is redrawn from the
// stored state before it takes taps.
void WelcomeScreen::SettingsPopupOpened() {
    settingsRefreshSoundButtonImage();
    listen(m_settingsSoundButton, this, &WelcomeScreen::settingsSoundButtonClicked);
    listen(m_soundSwitch, this, &WelcomeScreen::settingsSoundButtonClicked);
    setTouch(m_settingsSoundButton, true);
    settingsRefreshMusicButtonImage();
    listen(m_settingsMusicButton, this, &WelcomeScreen::settingsMusicButtonClicked);
    listen(m_musicSwitch, this, &WelcomeScreen::settingsMusicButtonClicked);
    setTouch(m_settingsMusicButton, true);
    settingsRefreshFacebookButtonImage();
    listen(m_settingsFacebookButton, this, &WelcomeScreen::settingsFacebookButtonClicked);
    listen(m_facebookSwitch, this, &WelcomeScreen::settingsFacebookButtonClicked);
    setTouch(m_settingsFacebookButton, true);
    SetNotificationsButtonText();
    listen(m_settingsNotificationsButton, this, &WelcomeScreen::settingsNotificationsOnOffClicked);
    listen(m_notificationsSwitch, this, &WelcomeScreen::settingsNotificationsOnOffClicked);
    setTouch(m_settingsNotificationsButton, true);
    // The button at the popup's foot reads CLOSE: it closes as the X does.
    if (auto* close = buttonNamed(m_settingsPopup, "close_btn")) {
        // The local copy ties the listener to this very popup, whatever m_settingsPopup holds by
        // the time of the tap.
        BasePopUp* popup = m_settingsPopup;
        close->addTouchEventListener(
            [popup](engine::Ref* sender, TouchEventType type) { popup->CancelLevelClicked(sender, type); });
        setTouch(close, true);
    }
    // Set only now, so the Yes and No handlers of the reset popup close the settings only if these
    // have finished opening.
    m_isSettingsOpen = true;
    PopupOpened();
}

void WelcomeScreen::SettingsPopupClosed() {
    setTouch(m_settingsFacebookButton, false);
    m_isSettingsOpen = false;
    PopupClosed();
}

// Like the other touch handlers here, it acts on Ended alone; the other phases of the same tap
// would otherwise flip the setting again.
void WelcomeScreen::settingsSoundButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    SharedMembers* shared = SharedMembers::getInstance();
    shared->SetIfSound(!shared->GetIfSound());
    settingsRefreshSoundButtonImage();
}

// The flag and the player change together: the flag alone would not stop a track that is already
// playing. The track restarts looped.
void WelcomeScreen::settingsMusicButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    SharedMembers* shared = SharedMembers::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (shared->GetIfMusic()) {
        shared->SetIfMusic(false);
        audio->stopBackgroundMusic();
    } else {
        shared->SetIfMusic(true);
        audio->playBackgroundMusic(SharedFiles::getInstance()->GetMainBackgroundMusic(), true);
    }
    settingsRefreshMusicButtonImage();
}

void WelcomeScreen::settingsNotificationsOnOffClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    Notifications* notifications = Notifications::getInstance();
    notifications->SetNotificationsStatus(!notifications->GetNotificationsStatus());
    SetNotificationsButtonText();
}

// One button for both directions. The scene is dimmed first in either case, so each way out has to
// enable it again. Logged out (flag true), the tap goes on to the login; logged in, the flag turns
// true at once and the logout is requested.
void WelcomeScreen::settingsFacebookButtonClicked(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    client->SetRunningSceneEnabled(false);
    if (getFacebookVisibility()) {
        ConnectToFacebookClicked(sender, type);
        return;
    }
    setFacebookVisibility(true);
    // The Java side answers at once or not at all; without an answer the logout has failed and
    // the scene must not stay dimmed.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared rather than a local captured by reference, because the client may keep
    // the callback after this function has returned.
    client->fbLogout([answered](const fbEErrorCode& code) {
        *answered = true;
        OnFacebookLogoutResult(code);
    });
    if (*answered) return;
    // No answer came during the call, so the failure path runs by hand: it offers the error popup
    // and sets the visibility flag back to false, as the player is still logged in.
    OnFacebookLogoutResult(fbErrorFailed);
    client->SetRunningSceneEnabled(true);
}

void WelcomeScreen::settingsRefreshSoundButtonImage() {
    const bool off = !SharedMembers::getInstance()->GetIfSound();
    setFocused(m_settingsSoundButton, off);
    setFocused(m_soundSwitch, off);
}

void WelcomeScreen::settingsRefreshMusicButtonImage() {
    const bool off = !SharedMembers::getInstance()->GetIfMusic();
    setFocused(m_settingsMusicButton, off);
    setFocused(m_musicSwitch, off);
}

void WelcomeScreen::settingsRefreshFacebookButtonImage() {
    const bool loggedOut = getFacebookVisibility();
    setFocused(m_settingsFacebookButton, loggedOut);
    setFocused(m_facebookSwitch, loggedOut);
}

void WelcomeScreen::SetNotificationsButtonText() {
    setFocused(m_notificationsSwitch, !Notifications::getInstance()->GetNotificationsStatus());
}

// Makes room for a popup over the settings: these move aside and go deaf until
// settingsSecondaryPopupClosed() reverses both steps. Without a settings popup both do nothing.
void WelcomeScreen::settingsSecondaryPopupOpened() {
    if (!m_settingsPopup) return;
    m_settingsPopup->MoveForSecondaryPopupOpen();
    setSettingsTouch(false);
}

void WelcomeScreen::settingsSecondaryPopupClosed() {
    if (!m_settingsPopup) return;
    m_settingsPopup->MoveBackAfterSecondaryPopupClose();
    setSettingsTouch(true);
}

// Needs a live m_settingsPopup, which both callers check. The keyboard of the popup and of the
// screen goes with the touches, so a key press meant for the upper popup does not act on those
// below.
void WelcomeScreen::setSettingsTouch(bool on) {
    engine::ui::Widget* widgets[] = {m_settingsSoundButton, m_settingsMusicButton, m_settingsFacebookButton,
                                     m_settingsNotificationsButton, m_settingsPopup->getChildByName("scrollView"),
                                     m_settingsPopup->getChildByName("close_btn")};
    for (engine::ui::Widget* widget : widgets) setTouch(widget, on);
    m_settingsPopup->setKeyboardEnabled(on);
    setKeyboardEnabled(on);
}

// Builds the confirmation and wires its buttons only while m_resetPopup is null; if the popup
// still exists, it is simply opened again.
void WelcomeScreen::settingsResetDataClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    if (!m_resetPopup) {
        // The close button runs the No handler with a made-up Ended event, because any other type
        // would be ignored there.
        m_resetPopup = BasePopUp::CreateVertical(
            this, kResetLayout, "close_btn", [this] { NoButtonClicked(nullptr, TouchEventType::Ended); },
            &m_resetPopup, false, false, false);
        if (!m_resetPopup) return;
        Button* yes = buttonNamed(m_resetPopup, "yes_btn");
        Button* no = buttonNamed(m_resetPopup, "no_btn");
        listen(yes, this, &WelcomeScreen::YesButtonClicked);
        listen(no, this, &WelcomeScreen::NoButtonClicked);
        setTouch(yes, true);
        setTouch(no, true);
        addChild(m_resetPopup, BasePopUp::kPopupZOrder);
    }
    m_resetPopup->OpenSecondary();
    settingsSecondaryPopupOpened();
}

// Declining closes the settings as well as the question, so the player lands back on the screen
// itself.
void WelcomeScreen::NoButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    if (m_resetPopup) m_resetPopup->Close([this] { settingsSecondaryPopupClosed(); });
    if (m_isSettingsOpen && m_settingsPopup) m_settingsPopup->Close([this] { SettingsPopupClosed(); });
}

// Nothing is erased level by level: the reset is a counter that goes up by one, for example from 2
// to 3, and results stored under the earlier count stop being seen. Both popups are closed first,
// and the screen is re-entered last, when the store already holds the new count.
void WelcomeScreen::YesButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    if (m_resetPopup) m_resetPopup->Close([this] { settingsSecondaryPopupClosed(); });
    if (m_isSettingsOpen && m_settingsPopup) m_settingsPopup->Close([this] { SettingsPopupClosed(); });
    FBUserDefault* store = FBUserDefault::getInstance();
    const int count = store->getIntegerForKey("resetData", 0) + 1;
    store->setIntegerForKey("resetData", count);
    store->setIntegerForKey("last_level_found_coins", 0);
    // -1 cannot be a real number of stars, so the remembered count matches no actual total.
    SharedMembers::getInstance()->m_lastStarsCount = -1;
    engine::log(engine::LogLevel::Info, "frontend", "last stars count %d", -1);
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    // The new count is sent only for a known user with a connection. The answer is ignored, so the
    // local reset stands whether or not the server took it.
    if (!store->getUserId().empty() && client->buHasInternetConnection()) {
        client->buUpdateServerData({}, count, 0, [](const buUpdateData&, const fbEErrorCode&) {});
    }
    ReenterAfterReset();
}

void WelcomeScreen::settingsPrivacyAndPolicyClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) engine::Application::openURL(ServiceSettings::webPagesUrl() + kPrivacyPolicyPage);
}

void WelcomeScreen::settingsToSClicked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended) engine::Application::openURL(ServiceSettings::webPagesUrl() + kTermsPage);
}

// --- The screen's own exit popup ---

void WelcomeScreen::ExitYesButtonClicked(engine::Ref*, TouchEventType type) {
    // none
    if (type != TouchEventType::Ended) return;
    // Has to be set before the director ends the game.
    Notifications::getInstance()->SetLifeNotification();
    engine::Director::getInstance()->end();
}

void WelcomeScreen::ExitNoButtonClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    if (auto* popup = dynamic_cast<BasePopUp*>(m_exitConfirmPopup)) popup->Close([this] { ExitPopupClosed(); });
}

void WelcomeScreen::ExitMoreGamesButtonClicked(engine::Ref*, TouchEventType type) {
    // none
    if (type != TouchEventType::Ended) return;
    CrossPromoter* promoter = CrossPromoter::getInstance();
    // Three checks before anything opens: an ad exists for the unit, the player has not bought
    // anything according to the stored key, and the ad can really be fetched. `ad` is used only
    // after adForUnit() has returned true.
    if (!promoter->hasAdForUnit(kMoreGamesUnit)) return;
    if (engine::UserDefault::getInstance()->getBoolForKey(InAppPurchases::kDidBuyKey, false)) return;
    SPromotionalAd ad;
    if (!promoter->adForUnit(kMoreGamesUnit, false, ad)) return;
    CrossPromoterScene::Open(ECPSceneModeExitPopup, engine::Sprite::create("bg1.png"),
                             engine::Sprite::create("screenBeforeLevel_x.png"), ad,
                             SharedFiles::getInstance()->GetComboFont(),
                             SharedConstants::getInstance()->GetScoreColor(), nullptr);
}

// --- The social connect popup, login and logout ---

namespace {

// Finds the screen only as the first child of the running scene; null without a scene, with an
// empty one, or when that child is of another type. Callers must check.
WelcomeScreen* runningWelcomeScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<WelcomeScreen*>(running->getChildren().front());
}

}  // namespace

// Text is laid out at size 215 and shrunk to 0.2, which gives an apparent size of 43 with finer
// glyphs than a font of 43 scaled up. Tags with no text label are skipped.
void WelcomeScreen::StyleConnectLabels(BasePopUp* popup) {
    for (int tag = 6000; tag <= 6004; ++tag) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(popup->getChildByTag(tag))) {
            label->setFontSize(215.f);
            label->setScale(0.2f);
        }
    }
}

void WelcomeScreen::connectFcebookButtonClicked(engine::Ref*) {
    if (m_connectPopup) return;
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    m_connectPopup = BasePopUp::CreateHorizontal(
        this, kConnectLayout, "x_btn", [this] { FacebookPopupClosed(); }, &m_connectPopup, false, false);
    if (!m_connectPopup) return;
    addChild(m_connectPopup, BasePopUp::kPopupZOrder);
    StyleConnectLabels(m_connectPopup);
    m_connectPopup->Open(static_cast<BasePopUp::OpenedSelector>(&WelcomeScreen::FacebookPopupOpened));
    setKeyboardEnabled(false);
    m_popupLoginButton = buttonNamed(m_connectPopup, "fb_btn");
    if (m_popupLoginButton) m_popupLoginButton->setIdlePulseEnabled(false);
}

void WelcomeScreen::FacebookPopupOpened() {
    PopupOpened();
    listen(m_popupLoginButton, this, &WelcomeScreen::ConnectToFacebookClicked);
    setTouch(m_popupLoginButton, true);
    setKeyboardEnabled(false);
}

void WelcomeScreen::FacebookPopupClosed() {
    PopupClosed();
    setTouch(m_popupLoginButton, false);
}

// Reached from the connect popup's button and from the settings toggle; whichever popup is up is
// closed first, the connect popup taking precedence. A tap while a login is pending is ignored.
void WelcomeScreen::ConnectToFacebookClicked(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || m_loginPending) return;
    if (m_connectPopup) {
        m_connectPopup->Close([this] { FacebookPopupClosed(); });
    } else if (m_settingsPopup) {
        m_settingsPopup->Close([this] { SettingsPopupClosed(); });
    }
    // Offline, or a platform without the social network: the answer is known now, and no screen
    // waits dimmed for it (the settings toggle has dimmed already).
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    if (!client->fbCanLogin()) {
        client->SetRunningSceneEnabled(true);
        ShowLoginError("No internet connection");
        return;
    }
    // Set ahead of the answer; ShowLoginError() turns it back to true if the login fails.
    setFacebookVisibility(false);
    StartLogin();
}

// True means only that a request went out, false that one was already pending. The wait counts as
// an open popup: PopupOpened() here is matched by PopupClosed() in OnFacebookLoginResult().
bool WelcomeScreen::StartLogin() {
    if (m_loginPending) return false;
    m_loginPending = true;
    PopupOpened();
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    client->SetRunningSceneEnabled(false);
    // Held to the answer, which may come after the screen has left the running scene.
    engine::RefPtr<WelcomeScreen> starter(this);
    client->fbLoginWrapper(kLoginPermissions, [starter](const fbEErrorCode& code) {
        // Cleared on the screen that asked, which may not be the running one that
        // OnFacebookLoginResult() finds; otherwise it could never start a login again.
        starter->m_loginPending = false;
        OnFacebookLoginResult(code);
    });
    return true;
}

void WelcomeScreen::OnFacebookLoginResult(const fbEErrorCode& code) {
    WelcomeScreen* screen = runningWelcomeScreen();
    if (!screen) return;
    screen->m_loginPending = false;
    screen->PopupClosed();
    // Codes 1-3 name a token the network refused: a failure like 0.
    if (code == fbErrorSuccess) {
        screen->FacebookReload();
        return;
    }
    screen->ShowLoginError("Please try again later");
}

// The flag is restored even when the error popup cannot be created, so the login is offered again
// in any case.
void WelcomeScreen::ShowLoginError(const char* text) {
    if (ErrorPopup* error =
            ErrorPopup::Create(this, "Failed to login", text, [this] { NotifyPopupClosed(); }, false, true)) {
        error->Open(static_cast<BasePopUp::OpenedSelector>(&WelcomeScreen::ExitPopupOpened));
    }
    setFacebookVisibility(true);
}

// Success reloads and closes the settings. Failure leaves them open under an error popup and
// returns the toggle to its logged-in state, enabled and faded back in.
void WelcomeScreen::OnFacebookLogoutResult(const fbEErrorCode& code) {
    WelcomeScreen* screen = runningWelcomeScreen();
    // The toggle belongs to the settings popup; once that has gone there is nothing to answer.
    if (!screen || !screen->m_settingsPopup || !screen->m_settingsFacebookButton) return;
    if (code == fbErrorSuccess) {
        screen->FacebookReload();
        screen->m_settingsPopup->Close([screen] { screen->SettingsPopupClosed(); });
        return;
    }
    if (ErrorPopup* error = ErrorPopup::Create(screen, "Facebook Error", "Error while logging out. Please try again",
                                               [] {
                                                   // Looked up afresh when the error closes, as the
                                                   // screen that showed it may no longer be running.
                                                   if (WelcomeScreen* now = runningWelcomeScreen()) {
                                                       now->settingsSecondaryPopupClosed();
                                                   }
                                               },
                                               false, true)) {
        error->Open(static_cast<BasePopUp::OpenedSelector>(&WelcomeScreen::settingsSecondaryPopupOpened));
    }
    screen->setFacebookVisibility(false);
    screen->m_settingsFacebookButton->setEnabled(true);
    screen->m_settingsFacebookButton->runAction(engine::FadeIn::create(0.5f));
}
