/*
 * Shows the title screen, then fills the caches and builds the level map in advance, so that a tap
 * on play only has to fade over to it. init draws the picture and schedules loadScenes, which ends
 * in createInnerScene, where the map is built and the buttons appear. There are two ways out:
 * playClicked takes the map built in advance, while FacebookLoginResult builds a fresh one after a
 * login. m_leaving is shared by both, so only one of them can replace the scene. Both maps carry
 * an extra reference that this layer has to release.
 */
#include "scenes/frontend/LoadingScene.h"

#include <algorithm>
#include <vector>

#include "app/FBUserDefault.h"
#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/WelcomeScreen.h"
#include "services/CrossPromoter.h"
#include "services/RazuzezEvuder.h"
#include "ui/BasePopUp.h"
#include "ui/ErrorPopup.h"
#include "ui/RestoredProgressNotice.h"
#include "ui/UnsavedProgressNotice.h"
#include "ui/ZerarozIvivirOdevIvod.h"

using engine::Size;
using engine::Vec2;

namespace {

// Shared by the renewed login in init and the one from the connect popup, so both ask for the same
// permissions.
constexpr const char* kPermissions = "user_friends, public_profile";

// A static inside the function is constructed on first use, so the list can be filled from other
// start-up code whatever the order in which statics are initialised.
std::vector<LoadingScene::Preloader>& levelPreloaders() {
    static std::vector<LoadingScene::Preloader> preloaders;
    return preloaders;
}

engine::Scene* buildMapScene() {
    engine::Scene* scene = LevelsMapLayer::createScene({});
    scene->setScene();
    // The scene is not running yet, so this reference keeps it alive while it waits. Whoever
    // stores the result owes one release.
    scene->retain();
    return scene;
}

// Expects the map layer as the scene's first child. An empty scene or another kind of layer gives
// null, which the callers test for.
LevelsMapLayer* mapLayerOf(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<LevelsMapLayer*>(scene->getChildren().front());
}

}  // namespace

// Replaces the whole list, so a second call drops what the first one set. It has to run before
// loadScenes, which goes through the list once.
void LoadingScene::SetLevelPreloaders(std::initializer_list<Preloader> preloaders) {
    levelPreloaders().assign(preloaders.begin(), preloaders.end());
}

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created the scene is returned empty. The layer has to be the first
    // child, because FacebookLoginResult looks for it there.
    if (LoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return engine::createObject<LoadingScene>(); }

bool LoadingScene::init() {
    // Cleared before the early return below, as the destructor tests the scene pointers even when
    // init has failed.
    m_mapScene = nullptr;
    m_loginMapScene = nullptr;
    m_connectPopup = nullptr;
    if (!Layer::init()) return false;
    // The default format applies to textures loaded from here on. The title art gets 32 bits per
    // pixel; further down the default drops to 16 bits, which halves the memory of what is loaded
    // after it.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* background = engine::Sprite::create(SharedFiles::getInstance()->GetMainBackgroundImage());
    const Size bg = background->getContentSize();
    // The larger ratio makes the picture cover the screen without distortion. A 1000 by 1000
    // picture on an 800 by 1200 screen gets 1.2; being anchored at the bottom right, it loses the
    // 400 points that stick out on the left.
    background->setScale(std::max(visible.width / bg.width, visible.height / bg.height));
    background->setAnchorPoint(Vec2(1, 0));
    background->setPosition(Vec2(visible.width, 0));
    addChild(background);

    engine::Sprite* logo = engine::Sprite::create("logo.png");
    // Up to 80 percent of the screen's width, but never enlarged more than 1.5 times: a logo 400
    // wide on a screen of 800 would need 1.6 and stays at 1.5, or 600 points.
    logo->setScale(std::min(0.8f * visible.width / logo->getContentSize().width, 1.5f));
    logo->setPosition(Vec2(0.5f * visible.width, 0.7f * visible.height));
    addChild(logo);

    engine::Sprite* caption = engine::Sprite::create("now_loading_txt.png");
    caption->setScale(std::min(0.4f * visible.width / caption->getContentSize().width, 1.8f));
    caption->setAnchorPoint(Vec2(0, 0));
    // Measured after scaling, so the margins to the left and below are half the height the caption
    // has on screen.
    const float h = caption->getBoundingBox().size.height;
    caption->setPosition(Vec2(h / 2.f, h / 2.f));
    addChild(caption, 0, kCaptionTag);

    // Loading holds up the main thread. The delay gives the title screen time to be drawn first.
    scheduleOnce([this](float dt) { loadScenes(dt); }, kLoadDelay, "load");
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);

    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    // The callbacks capture the client and not the layer, so the answers may arrive after this
    // screen is gone.
    client->fbIsLoggedIn([client](const fbELoginStatus& status) {
        if (status != fbLoggedIn) return;
        client->fbGetMyBasicUserInfo([client](const fbSBasicUserInfo&, const fbEErrorCode& code) {
            // Only the token errors in this range end the login; success or any other failure
            // leaves it alone.
            if (code < fbErrorSessionExpired || code > fbErrorTokenInvalid) return;
            client->fbLogout([](const fbEErrorCode&) {});
            // Only an expired session is asked to log in again. The other token errors leave the
            // player logged out, with the connect button as the way back.
            if (code == fbErrorSessionExpired) client->fbLoginWrapper(kPermissions, [](const fbEErrorCode&) {});
        });
    });
    return true;
}

LoadingScene::~LoadingScene() {
    engine::log(engine::LogLevel::Info, "frontend", "destructing LoadingScene");
    // Gives back the references taken in buildMapScene. A map that is already on screen is kept
    // alive by the director's own reference.
    if (m_mapScene) m_mapScene->release();
    if (m_loginMapScene) m_loginMapScene->release();
}

void LoadingScene::loadScenes(float) {
    SharedMembers::getInstance()->m_ballDiameter = IPositioner::getInstance()->GetBallWidth(nullptr);
    WelcomeScreen::PreloadCache();
    LevelsMapLayer::PreloadCache();
    // The preloaders run in the order they were given, and before createInnerScene, so the map is
    // built with the caches filled.
    for (Preloader preload : levelPreloaders()) preload();
    createInnerScene();
}

void LoadingScene::createInnerScene() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // This flag is stored per user, while the three starter pack counters below share one key for
    // all players. All of them start afresh each time this screen has loaded.
    store->setBoolForKey(FBUserDefault::getInstance()->getUserKey("achieve_sended").c_str(), false);
    store->setIntegerForKey("starterpack_showed_count", 0);
    store->setIntegerForKey("starterpack_wins_count", 0);
    store->setIntegerForKey("starterpack_loses_count", 0);

    m_mapScene = buildMapScene();
    if (engine::Node* caption = getChildByTag(kCaptionTag)) caption->setVisible(false);
    // Back to full colour for the button images loaded below.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);

    const Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* play = engine::Sprite::create("welcome_btn.png");
    // A button 250 wide in a window of 700 gets 0.8; the limit of 1.6 keeps a small image from
    // being blown up on a wide screen.
    const float playScale = std::min(window.width / 3.5f / play->getContentSize().width, 1.6f);
    m_playButton = ZerarozIvivirOdevIvod::menuWithSprites(play, engine::Sprite::create("welcome_btn.png"), playScale,
                                                          playScale, [this](engine::Ref* s) { playClicked(s); }, true);
    m_playButton->setPosition(Vec2(0.5f * window.width, window.height / 2.4f));

    engine::Sprite* connect = engine::Sprite::create("connect_welcome_btn.png");
    const float connectScale = std::min(window.width / 3.25f / connect->getContentSize().width, 1.6f);
    m_connectButton = ZerarozIvivirOdevIvod::menuWithSprites(
        connect, engine::Sprite::create("connect_welcome_btn.png"), connectScale, connectScale,
        [this](engine::Ref* s) { connectFcebookButtonClicked(s); }, true);
    // Places the connect button just under play. With both centred on their positions, play at 500
    // with a height of 100 and connect with a height of 80 give 500 - 40 - 55 = 405, a gap of 5
    // between them.
    const float y = m_playButton->getPositionY() - 0.5f * m_connectButton->getBoundingBox().size.height -
                    0.55f * m_playButton->getBoundingBox().size.height;
    m_connectButton->setPosition(Vec2(0.5f * window.width, y));
    RazuzezEvuder::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
        if (status != fbLoggedIn) return;
        m_connectButton->setVisible(false);
        m_connectButton->setEnabled(false);
    });

    engine::Menu* menu = engine::Menu::create(m_playButton, m_connectButton);
    menu->setAnchorPoint(Vec2(0, 0));
    menu->setPosition(Vec2(0, 0));
    addChild(menu, 0);

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Music that is already playing goes on undisturbed instead of starting over.
    if (SharedMembers::getInstance()->GetIfMusic() && !audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic(SharedFiles::getInstance()->GetMainBackgroundMusic(), true);
    }
    setTouchEnabled(true);
    // One notice at a time: the map tells what waits.
    if (!RestoredProgressNotice::ShowIfDue(this)) UnsavedProgressNotice::ShowIfDue(this);
}

// Looks through the children by type, so it also finds the notices, to which this class keeps no
// pointer. A popup that is still attached but closed does not count.
bool LoadingScene::isPopupOpen() const {
    for (const engine::Node* child : getChildren()) {
        if (const auto* popup = dynamic_cast<const BasePopUp*>(child); popup && popup->m_isOpen) return true;
    }
    return false;
}

void LoadingScene::playClicked(engine::Ref*) {
    // A notice opens with the buttons and slides in over them: a tap before it covers them would
    // carry the player off to the map with the notice unread.
    if (!m_mapScene || m_leaving || isPopupOpen()) return;
    m_leaving = true;
    // A player whose greatest level is still 0 sees no promotion.
    if (LevelsFactory::getInstance()->GetGreatestLevel() > 0 && CrossPromoter::getInstance()->hasAdForUnit("starter")) {
        SPromotionalAd ad;
        CrossPromoter::getInstance()->adForUnit("starter", true, ad);
    }
    // Called on leaving and not when the map is built, so a map that is dropped after a login
    // never gets it.
    if (LevelsMapLayer* map = mapLayerOf(m_mapScene)) map->setDailyBonus();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, m_mapScene));
}

void LoadingScene::connectFcebookButtonClicked(engine::Ref*) {
    // While m_connectPopup is set no second popup can be created over it.
    if (m_connectPopup || isPopupOpen()) return;
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    m_connectPopup = BasePopUp::CreateHorizontal(this, WelcomeScreen::kConnectLayout, "x_btn",
                                                 [this] { FacebookPopupClosed(); }, &m_connectPopup, false, false);
    if (!m_connectPopup) return;
    addChild(m_connectPopup, BasePopUp::kPopupZOrder);
    WelcomeScreen::StyleConnectLabels(m_connectPopup);
    m_connectPopup->Open(static_cast<BasePopUp::OpenedSelector>(&LoadingScene::FacebookPopupOpened));
    setKeyboardEnabled(false);
    // FacebookPopupOpened attaches no listener while this is null, so it has to be set before the
    // popup has finished opening.
    m_popupLoginButton = m_connectPopup->getChildByName("fb_btn");
    // The login button holds still in this popup, whatever its layout asks.
    if (auto* login = dynamic_cast<engine::ui::Button*>(m_popupLoginButton)) login->setIdlePulseEnabled(false);
}

// The login button gets its listener only now, so a tap while the popup is still sliding in starts
// no login.
void LoadingScene::FacebookPopupOpened() {
    if (!m_connectPopup || !m_popupLoginButton) return;
    m_popupLoginButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::TouchEventType type) { ConnectToFacebookClicked(sender, type); });
    m_popupLoginButton->setTouchEnabled(true);
    setKeyboardEnabled(false);
}

// Used for the x button as well as for the close that follows a tap on login. With touch switched
// off, the leaving popup cannot start a second login.
void LoadingScene::FacebookPopupClosed() {
    if (m_popupLoginButton) m_popupLoginButton->setTouchEnabled(false);
}

namespace {

// The screen stays as it was, with its connect button, under the error.
void showLoginError(LoadingScene* screen, const char* text) {
    // The close callback is empty because this screen, unlike the map, has no lock to give back.
    if (ErrorPopup* error = ErrorPopup::Create(screen, "Failed to login", text, [] {}, false, true)) error->Open();
}

}  // namespace

void LoadingScene::ConnectToFacebookClicked(engine::Ref*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    if (m_connectPopup) m_connectPopup->Close([this] { FacebookPopupClosed(); });
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    // Offline, or no social network here: say so now rather than wait dimmed for no answer.
    if (!client->fbCanLogin()) {
        showLoginError(this, "No internet connection");
        return;
    }
    // The scene is switched off for as long as the login is under way. This comes after the
    // offline check, whose early return would otherwise leave the screen disabled with no answer
    // to come.
    client->SetRunningSceneEnabled(false);
    client->fbLoginWrapper(kPermissions, FacebookLoginResult);
}

void LoadingScene::FacebookLoginResult(const fbEErrorCode& code) {
    // No layer is passed along with the login, so the running scene is searched instead. If the
    // player has moved on to another scene, the cast gives null and the answer is ignored.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return;
    auto* self = dynamic_cast<LoadingScene*>(running->getChildren().front());
    if (!self) return;
    // Codes 1-3 are token errors, failures like 0.
    if (code != fbErrorSuccess) {
        showLoginError(self, "Please try again later");
        return;
    }
    // Play may have been tapped while the login was under way. The fade to the first map then goes
    // on, and no second map is built.
    if (self->m_leaving) return;
    self->m_leaving = true;
    self->m_connectButton->setVisible(false);
    self->m_connectButton->setEnabled(false);
    // The map in m_mapScene was built before this login, so a new one is made for the player who
    // has just logged in.
    self->m_loginMapScene = buildMapScene();
    if (LevelsMapLayer* map = mapLayerOf(self->m_loginMapScene)) map->setDailyBonus();
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeSeconds, self->m_loginMapScene));
    // The map built in advance will not be shown any more and is released at once. Setting the
    // pointer to null keeps the destructor from releasing it a second time.
    if (self->m_mapScene) {
        self->m_mapScene->release();
        self->m_mapScene = nullptr;
    }
}
