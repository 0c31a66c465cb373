/*
 * Brings the game up and carries it through going to the background and back. Launch first
 * connects services and scenes through callbacks, then restores the stored user, and last shows
 * the splash scene; the callbacks have to be in place before a scene runs, because the screens
 * rely on them. The shared launch flag links launch to a later return to the foreground, where it
 * holds back one promotion. Pausing on the way out is unconditional, while resuming follows the
 * player's sound and music settings.
 */
#include "app/shell/GameApplication.h"

#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "app/FBUserDefault.h"
#include "app/IPositioner.h"
#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "app/shell/SplashScene.h"
#include "board/Boost.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "scenes/frontend/CoinsPopup.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/level/LionTutorialLevelLayer.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/CrossPromoter.h"
#include "services/CrossPromoterScene.h"
#include "services/InAppPurchases.h"
#include "services/Notifications.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/WebSprite.h"

GameApplication::GameApplication() { engine::Random::seed(static_cast<long>(std::time(nullptr))); }

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    RegisterServices();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The store yields a salvage record only when it had to repair its data, so a normal start
    // logs nothing here.
    if (const auto& salvage = store->getSalvage()) {
        engine::log(engine::LogLevel::Warning, "app",
                    "saved progress was damaged: %zu values recovered, %zu restored from its last good copy, "
                    "the damaged file kept as '%s'",
                    salvage->salvagedValues, salvage->restoredValues, salvage->damagedCopy.c_str());
    }
    const std::string lastUser = store->getStringForKey("last_logged_user", "");
    // The per-user store is given the id even when none was saved, whereas analytics is told only
    // of a real one.
    FBUserDefault::getInstance()->setUser(lastUser.c_str());
    if (!lastUser.empty()) Analytics::getInstance()->setUser(lastUser.c_str());
    Notifications::getInstance()->ClearAllNotifications();

    SharedMembers* shared = SharedMembers::getInstance();
    // A real count of stars cannot be negative, so -1 cannot be confused with a level finished
    // with zero stars.
    shared->m_lastStarsCount = -1;
    // Used up by the first return to the foreground that finds the map, or no scene, showing.
    shared->m_justLaunched = true;
    // Buttons click only while the game's sound setting is on.
    engine::ui::Button::setSoundSwitch([] { return SharedMembers::getInstance()->GetIfSound(); });
    CoinsPopup::RegisterAsCoinShop();
    RegisterScenes();

    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept; a new one is made only when there is none.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("bubbles", director->getWinSize()));
    // Has to come before the splash scene is created, because building that scene already loads
    // its logo through the search path.
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({"resources-high"});
    director->runWithScene(SplashScene::createScene());
    engine::TextureCache::getInstance()->setScheduledReleaseEnabled(true);
    return true;
}

void GameApplication::RegisterScenes() {
    // Levels opened from the map start with a default set of extra powerups.
    LevelsMapLayer::SetLevelSceneFactory(
        [](int level) { return LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level); });
    LoadingScene::SetLevelPreloaders(
        {&LevelLayer::PreloadCaching, &ArcadeLevelLayer::PreloadCaching, &LionTutorialLevelLayer::PreloadCaching});
    LevelLayer::SetMapSceneFactory(&MakeMapScene);
}

void GameApplication::RegisterServices() {
    // The callbacks set here look their singleton up when they are called, so registering them
    // does not hold on to an instance.
    IPositioner::SetBannerHeightSource([] { return AdmobHelper::getInstance()->getBannerHeight(); });
    InAppPurchases::SetBoostGrant(&Boost::Grant);
    Wallet::SetContentProvider([](int product) { InAppPurchases::getInstance()->ProvideContent(product, true, nullptr); });
    RazuzezEvuder::CoinsListener coins;
    coins.confirmed = [](int balance) { Wallet::getInstance()->SetCoinsCount(balance); };
    coins.newPlayer = [](int prize) { Wallet::getInstance()->WelcomeNewPlayer(prize); };
    RazuzezEvuder::SetCoinsListener(std::move(coins));
    WebSprite::PictureSource pictures;
    pictures.friendPicture = [](const std::string& id, const std::function<void(engine::Sprite*)>& done) {
        RazuzezEvuder::getInstance()->fbGetFriendProfileImage(id, fbProfileImageSquare, done);
    };
    pictures.urlPicture = [](const std::string& url, const std::function<void(engine::Image*)>& done) {
        RazuzezEvuder::getInstance()->buGetImageFromUrl(url, done);
    };
    WebSprite::SetPictureSource(std::move(pictures));
}

engine::Scene* GameApplication::MakeMapScene() { return LevelsMapLayer::createScene({}); }

void GameApplication::applicationDidEnterBackground() {
    // A backgrounded app may be killed without a word: what frames flushed is made durable first.
    engine::UserDefault::getInstance()->flush();
    // Gives back texture memory while the app is out of sight; textures still in use stay loaded.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    Notifications::getInstance()->ClearAllNotifications();
    engine::Director::getInstance()->startAnimation();
    SharedMembers* shared = SharedMembers::getInstance();
    // Everything was paused on the way out, so each kind of audio is resumed only if its setting
    // is on: with music off and sound on, just the effects come back.
    if (shared->m_isMusic) engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    if (shared->m_isSound) engine::AudioEngine::getInstance()->resumeAllEffects();

    // Leaving here keeps the launch flag untouched, so a return during a level does not use it up.
    if (!IsMapOrNoSceneShowing()) return;
    if (shared->m_justLaunched) {
        shared->m_justLaunched = false;
        return;
    }
    SPromotionalAd ad;
    // The order matters: gameResumed runs on each return that gets this far, for buyers too, and
    // fills in the ad; the purchase flag then decides whether the ad is shown.
    if (CrossPromoter::getInstance()->gameResumed(false, ad) &&
        !engine::UserDefault::getInstance()->getBoolForKey("did_buy", false)) {
        CrossPromoterScene::Open(ECPSceneModeResumed, engine::Sprite::create("bg1.png"),
                                 engine::Sprite::create("screenBeforeLevel_x.png"), ad,
                                 SharedFiles::getInstance()->GetComboFont(),
                                 SharedConstants::getInstance()->GetScoreColor(), nullptr);
    }
    shared->m_justLaunched = false;
}

// Looks only at the scene's first child, so the map layer must stay the first child added to its
// scene, or returning to the map no longer counts as such.
bool GameApplication::IsMapOrNoSceneShowing() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return true;
    return dynamic_cast<LevelsMapLayer*>(running->getChildren().front()) != nullptr;
}
