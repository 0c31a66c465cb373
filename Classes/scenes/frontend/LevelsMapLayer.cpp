// The level map: creation, the build, entering and leaving.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/LevelInitializer.h"
#include "effects/FlyingTV_ExportJson.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/UILayer.h"
#include "levels/LevelCase.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/FriendsScoresPanel.h"
#include "scenes/frontend/LazyNodeMap.h"
#include "scenes/frontend/MapScreen.h"
#include "services/Analytics.h"
#include "services/GooglePlayServices.h"
#include "services/InAppPurchases.h"
#include "services/RazuzezEvuder.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"
#include "ui/UnsavedProgressNotice.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::TouchEventType;
using map_screen::kLogTag;
using map_screen::visibleSize;
using map_screen::winSize;
using map_screen::setFormat;

// The map goes in as the scene's first child, which is where createBuiltScene and Running look for
// it. If the layer could not be made, the scene comes back empty instead of null.
engine::Scene* LevelsMapLayer::createScene(const BuiltCallback& callback) {
    engine::Scene* scene = engine::Scene::create();
    if (LevelsMapLayer* layer = create(callback)) scene->addChild(layer);
    return scene;
}

engine::Scene* LevelsMapLayer::createBuiltScene() {
    engine::Scene* scene = createScene({});
    scene->setScene();
    // Calling front() on an empty list is undefined, so a scene without a map is turned into null
    // first; the cast passes null on and the bonus step is skipped.
    if (auto* map = dynamic_cast<LevelsMapLayer*>(scene->getChildren().empty() ? nullptr : scene->getChildren().front())) {
        map->setDailyBonus();
    }
    return scene;
}

// The callback is only stored here. setScene reads it at the end of the build, so it has to be in
// place before the scene's hook runs.
LevelsMapLayer* LevelsMapLayer::create(const BuiltCallback& callback) {
    LevelsMapLayer* layer = engine::createObject<LevelsMapLayer>();
    if (layer) layer->m_onBuilt = callback;
    return layer;
}

bool LevelsMapLayer::init() {
    // The friends on the map start unloaded (MapFriends).
    return WelcomeScreen::init();
}

// Needs no map, so it can run before one exists. The pixel format it sets is not put back
// afterwards.
void LevelsMapLayer::PreloadCache() {
    setFormat(engine::PixelFormat::RGBA8888);
    const SharedFiles* files = SharedFiles::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(files->GetLevelButtonPlist());
    frames->addSpriteFramesWithFile("mapui.plist");
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadEffect(files->GetMenuButtonSound());
    audio->preloadBackgroundMusic(files->GetLosingBackgroundMusic());
    audio->preloadBackgroundMusic(files->GetWinningBackgroundMusic());
    for (const char* effect : {files->GetScoreCountSound(), files->GetCoinFoundSound(), files->GetCoinUseSound(),
                               files->GetTeddyWalkingSound(), files->GetLeverPulledSound()}) {
        audio->preloadEffect(effect);
    }
    Append_FlyingTV_ExportJson();
}


// Builds the map once: m_sceneBuilt turns a second call into a no-op. The steps depend on each
// other: the measured piece gives the scroll view its size and the bands their height, the buttons
// look for their bands, and the map items are handed out only when both exist.
void LevelsMapLayer::setScene() {
    if (m_sceneBuilt) return;
    SharedMembers::getInstance()->m_popupMargins = Vec2(0.12f * visibleSize().width, 100.f);
    Wallet::getInstance()->AddDelegate(this);
    // Registered before the restore is requested, so that a purchase reported straight away
    // already finds the map listening. The destructor takes back this registration and the
    // wallet's.
    InAppPurchases::getInstance()->AddObserver(this);
    InAppPurchases::getInstance()->RestorePurchases();
    FillWorldTables();

    m_mapContainer = engine::Node::create();
    setFormat(engine::PixelFormat::RGBA8888);
    addBackground();
    engine::Sprite* piece = nullptr;
    const Size pieceSize = measurePieces(&piece);
    addScrollView();
    // The bands come before the buttons are made so that a button can find its band.
    addBands();
    m_worldStars = setUpLevelButtons(m_mapScale, m_starBatch);
    // From here on 16 bits a pixel instead of 32, half the memory for a texture of the same size.
    // Only the pre-level popup below is made at full depth again.
    setFormat(engine::PixelFormat::RGBA4444);
    addAnimationsToLazyLoadQueue(piece, 0);
    addMapPieces(pieceSize);
    addMapItems();

    UpdateLastOpenMap();
    setUpHatWithBear(m_mapScale);
    setLevelAura();
    // Attached after the hat and the aura are set up. The bands' z goes no higher than m_bandCount
    // and the lower layer sits one above, so 1001 stays on top for any map of fewer than 1000
    // bands.
    m_mapContainer->addChild(m_upperAnimLayer, 1001);

    m_ratePopup = nullptr;
    m_gameServicesPopup = nullptr;
    m_starterPackPopup = nullptr;
    m_exitPopup = nullptr;
    m_dailyPopup = nullptr;
    m_popupOpen = false;
    addRateButton();
    CreateTopMenu();
    // The hat was placed before the bar was there.
    restClearOfTopBar();
    setUpConnectionIndicators(m_mapScale);
    m_prelevelPopup.reset();
    setFormat(engine::PixelFormat::RGBA8888);
    CreatePrelevelPopup();
    setFormat(engine::PixelFormat::RGBA4444);

    m_sceneBuilt = true;
    startTimers();
    // Called by hand because nothing has been scrolled yet; the handler therefore has to accept a
    // null view.
    scrollViewDidScroll(nullptr);
    // A map with a callback starts as if a popup lay over it. The flag is set after the call, so
    // it holds whatever the callback did to it. createBuiltScene passes an empty callback and
    // leaves the flag alone.
    if (m_onBuilt) {
        m_onBuilt(this);
        m_popupOpen = true;
    }
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    // kCoinsPerLevel is both the step and the amount: with 20 levels the keys 2, 7, 12 and 17 get
    // 5 coins each. Two levels or fewer give none.
    for (int k = 2; k < levels; k += kCoinsPerLevel) m_coinsOnMap[k] = kCoinsPerLevel;
    updateCoinsOnMap();
    updateStarsProgress(m_worldStars);
}

void LevelsMapLayer::addBackground() {
    const Size window = winSize();
    m_backgroundSprite = engine::Sprite::create("map_bg.png");
    if (!m_backgroundSprite) return;
    const Size bg = m_backgroundSprite->getContentSize();
    // The larger ratio covers the window without gaps. A 768x1280 image in a 1080x1920 window
    // gives 1.41 and 1.5; at 1.5 it is 1152 wide, and the extra 72 run off the right edge because
    // it is anchored at the lower left.
    m_backgroundSprite->setScale(std::max(window.height / bg.height, window.width / bg.width));
    m_backgroundSprite->setAnchorPoint(Vec2(0, 0));
    m_backgroundSprite->setPosition(Vec2(0, 0));
    addChild(m_backgroundSprite, 0);
}

Size LevelsMapLayer::measurePieces(engine::Sprite** sprite) {
    // The piece's real height sets every place on it, whatever the image's size.
    const Size visible = visibleSize();
    engine::Sprite* piece = engine::Sprite::create(kPieceImage);
    *sprite = piece;
    // Without the image a piece counts as the visible width by 1600 units, which makes the scale 1
    // and keeps the divisions below valid.
    const Size pieceSize = piece ? piece->getContentSize() : Size(visible.width, kPieceUnits);
    m_mapScale = visible.width / pieceSize.width;
    // A 720x1600 picture on a view 1080 wide gives scale 1.5 and height 2400, so the places are
    // stretched by 2400 / 1600 = 1.5.
    m_pieceHeight = pieceSize.height * m_mapScale;
    // Integer division plus one: 27 levels make 2 bands, 28 already make 3. The last band may
    // therefore hold no level's button, but there is always at least one band.
    m_bandCount = LevelCase::getInstance()->GetGreatestLevel() / kLevelsPerPiece + 1;
    m_mapContainer->setContentSize(Size(visible.width, m_bandCount * m_pieceHeight));
    FillLevelsPlaceDictionary(m_pieceHeight / kPieceUnits);
    FillEndWorldDictionary(m_pieceHeight / kPieceUnits);
    return pieceSize;
}

void LevelsMapLayer::addScrollView() {
    m_scrollView = engine::ui::ScrollView::create(visibleSize());
    m_scrollView->setDirection(engine::ui::ScrollView::Direction::Vertical);
    m_scrollView->setBounceable(false);
    m_scrollView->setDelegate(this);
    m_scrollView->setAnchorPoint(Vec2(0, 0));
    m_scrollView->setPosition(Vec2(0, 0));
    // Takes the size measurePieces gave the container, so the measuring has to come first.
    m_scrollView->setContainerSize(m_mapContainer->getContentSize());
    m_scrollView->getContainer()->addChild(m_mapContainer);
    // A widget takes touches through a UI layer: this one carries the map's drags.
    engine::ui::UILayer* scrollHost = engine::ui::UILayer::create();
    scrollHost->addChild(m_scrollView);
    addChild(scrollHost, 0);
    setTouchEnabled(true);
}

void LevelsMapLayer::addBands() {
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    m_starBatch = engine::SpriteBatchNode::create(SharedFiles::getInstance()->GetLevelStarImage(), 3 * levels);
    m_starBatch->setPosition(Vec2(0, 0));
    const float width = winSize().width;
    // The 0.1 absorbs rounding in the repeated addition. With three pieces of 2400, y stops at
    // 7200; a sum a hair below the full height would otherwise add a fourth band and break the
    // match with m_bandCount.
    for (float y = 0.f; y < m_mapContainer->getContentSize().height - 0.1f; y += m_pieceHeight) {
        m_bandRects.emplace_back(0.f, y, width, m_pieceHeight);
        // The map holds its own reference to each band, so a band and its buttons live on while it
        // is attached to no parent. Nothing here adds it to the container.
        engine::RefPtr<engine::Node> band(engine::Node::create());
        band->setContentSize(Size(width, m_pieceHeight));
        band->setAnchorPoint(Vec2(0, 0));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(Vec2(0, 0));
        // A drag that starts on a level button scrolls the map, as from anywhere else on it.
        menu->setPassesDrags(true);
        band->addChild(menu, 40, kBandMenuTag);
        m_bands.push_back(band);
    }
    // Lower bands draw over higher ones: three bands get 3, 2 and 1. An item that reaches across a
    // border belongs to the lower band, so its upper part is not covered by the next one.
    for (int i = 0; i < static_cast<int>(m_bands.size()); ++i) m_bands[i]->setLocalZOrder(m_bandCount - i);
}

void LevelsMapLayer::addMapPieces(const Size& pieceSize) {
    for (int i = 0; i < m_bandCount; ++i) {
        LazyNodeMap* node = LazyNodeMap::create(kPieceImage);
        // The node gets the unscaled picture size because its image is not loaded yet; the scale
        // then makes it exactly one band high. At z 0 it stays beneath the bands, which start at
        // 1.
        node->setContentSize(pieceSize);
        node->setScale(m_mapScale);
        node->setPosition(Vec2(0.f, i * m_pieceHeight));
        m_mapPieces.push_back(node);
        m_mapContainer->addChild(node, 0);
    }
}

// The two layers must exist before the decorations are registered on them, and the gate is placed
// only after the buttons have their bands. The star batch, filled while the buttons were made,
// joins the map here; the upper layer is left for setScene to attach.
void LevelsMapLayer::addMapItems() {
    m_lowerAnimLayer = engine::Node::create();
    m_upperAnimLayer = engine::Node::create();
    registerLazyAnimations();
    distributeMapItems();
    placeWorldGate();
    m_mapContainer->addChild(m_lowerAnimLayer, m_bandCount + 1);
    m_mapContainer->addChild(m_starBatch, m_bandCount + 1);
}

void LevelsMapLayer::addRateButton() {
    m_topMenu.BuildRateButton(this, [this](engine::Ref* sender) { MapRateUsClicked(sender); });
}

// The intervals bound the delays: music that stopped is started again within about a second, while
// a lost connection may take about five to show.
void LevelsMapLayer::startTimers() {
    scheduleUpdate();
    schedule([this](float dt) { updateBackgroundMusic(dt); }, 1.f, "music");
    schedule([this](float dt) { updateActiveNodes(dt); }, 1.f, "bands");
    schedule([this](float dt) { updateNetworkConnection(dt); }, 5.f, "network");
}

void LevelsMapLayer::distributeMapItems() {
    for (const auto& [node, z] : m_mapItems) {
        // The first band its box meets: an item across two bands goes to the lower one.
        const Rect box = node->getBoundingBox();
        const Vec2 centre(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
        int chosen = -1;
        for (size_t band = 0; band < m_bands.size() && chosen < 0; ++band) {
            if (m_bandRects[band].intersectsRect(box)) chosen = static_cast<int>(band);
        }
        // Off every band (a piece image of another size than the places expect): the nearest band
        // keeps it, so that no item is left without an owner while the map still points at it.
        if (chosen < 0 && !m_bands.empty()) {
            float nearest = 0.f;
            for (size_t band = 0; band < m_bands.size(); ++band) {
                const Rect& r = m_bandRects[band];
                const float below = r.origin.y - centre.y;
                const float above = centre.y - (r.origin.y + r.size.height);
                // Outside the band's height one of the two is positive and is the gap; inside it
                // both are negative or zero, so such a band wins. With bands up to 7200 and a
                // centre at 7500, the top band (4800 to 7200) gives 300 and the lowest 5100. Only
                // the height counts, and a tie keeps the lower band.
                const float distance = std::max(below, above);
                if (chosen < 0 || distance < nearest) {
                    chosen = static_cast<int>(band);
                    nearest = distance;
                }
            }
        }
        // Reached only when there are no bands at all; the item then stays without a parent.
        if (chosen < 0) continue;
        // Menu items go into the band's menu, which handles their touches, and their z orders them
        // within that menu only. Everything else hangs on the band itself.
        if (dynamic_cast<engine::MenuItem*>(node)) {
            m_bands[chosen]->getChildByTag(kBandMenuTag)->addChild(node, z);
        } else {
            m_bands[chosen]->addChild(node, z);
        }
    }
}

void LevelsMapLayer::updateBackgroundMusic(float) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Only starts music, and only when none is playing, so a track begun elsewhere is not cut off.
    // Switching the setting off stops nothing here.
    if (SharedMembers::getInstance()->GetIfMusic() && !audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic(SharedFiles::getInstance()->GetMainBackgroundNoMelodyMusic(), true);
    }
}

// --- The top menu and connection indicators (MapTopMenu) ---

void LevelsMapLayer::CreateTopMenu() {
    MapTopMenu::Hooks hooks;
    hooks.openShop = [this] { openCoinsPopup(); };
    hooks.settings = [this](engine::Ref* sender) { openSettingsMenuButtonClicked(sender); };
    hooks.social = [this](engine::Ref* sender) { connectFcebookButtonClicked(sender); };
    hooks.gameServices = [this](engine::Ref* sender) { GooglePlayServicesClicked(sender); };
    hooks.starterPack = [this](engine::Ref* sender) { StarterPackClicked(sender); };
    hooks.loggedIn = [this] { setFacebookVisibility(false); };
    // This number comes from LevelsFactory, not from LevelCase, whose number of the same name
    // sizes the map.
    m_topMenu.Build(this, hooks, LevelsFactory::getInstance()->GetGreatestLevel() == 0);
}

void LevelsMapLayer::setUpConnectionIndicators(float mapScale) {
    // Newly built indicators are given the current state at once instead of waiting for the first
    // five-second tick.
    if (m_topMenu.BuildIndicators(this, mapScale)) updateNetworkConnection(0.f);
}

void LevelsMapLayer::updateNetworkConnection(float) {
    const bool online = RazuzezEvuder::getInstance()->buHasInternetConnection();
    m_topMenu.ShowOffline(!online);
    // Offline, the whole count of pending requests is reset rather than lowered by one. This
    // repeats at each check until the connection is back.
    if (!online) DecreasePendingRequests(true);
}

void LevelsMapLayer::EnableTopMenu(bool enabled) { m_topMenu.Enable(enabled); }

void LevelsMapLayer::OnCoinsCountChanged(Wallet*, const int& count) {
    engine::log(engine::LogLevel::Info, kLogTag, "Coins count changed: %d", count);
    m_topMenu.ShowCoins(count);
}

// --- Entering and leaving ---

void LevelsMapLayer::onEnterTransitionDidFinish() {
    WelcomeScreen::onEnterTransitionDidFinish();
    Analytics::getInstance()->trackScreen("map");
    // The layer can be entered before setScene has built it, so the steps on either side of
    // PopupClosed are guarded.
    if (m_sceneBuilt) DecreasePendingRequests(true);
    // Gives back the lock that onExit took when the map last left the screen.
    PopupClosed();
    if (m_sceneBuilt) FacebookReload();
    GooglePlayServices::getInstance()->connnect();
    // Back from a level whose result could not be saved, the player hears of it here, once; with
    // another popup open it waits for the next return.
    if (!m_popupOpen) {
        // The closing callback captures nothing and looks the map up again, so a notice that
        // outlives this map does not touch a destroyed one.
        ErrorPopup* unsaved = UnsavedProgressNotice::CreateIfDue(this, [] {
            if (LevelsMapLayer* map = Running()) map->PopupClosed();
        });
        if (unsaved) unsaved->Open(Locking());
    }
}

void LevelsMapLayer::onExit() {
    WelcomeScreen::onExit();
    // Locks the map as a popup would while it is off screen; onEnterTransitionDidFinish releases
    // it.
    PopupOpened();
}

LevelsMapLayer::~LevelsMapLayer() {
    engine::log(engine::LogLevel::Info, kLogTag, "destructing LevelsMapLayer");
    // These services are shared and outlive the map, so a registration left behind would have them
    // call a destroyed object.
    Wallet::getInstance()->RemoveDelegate(this);
    InAppPurchases::getInstance()->RemoveObserver(this);
    VideoAds::getInstance()->RemoveObserver(this);
    m_selectedLevel.reset();
    m_selectedLevelNumber = LevelsFactory::kNoLevel;
    for (auto& band : m_bands) {
        band->removeAllChildrenWithCleanup(true);
        band->removeFromParentAndCleanup(true);
    }
    m_bands.clear();
    // Dropped before the popup, because the panel keeps plain pointers to the popup and to a
    // widget inside it.
    m_friendsPanel.reset();
    if (m_prelevelPopup) {
        m_prelevelPopup->removeAllChildrenWithCleanup(true);
        m_prelevelPopup->removeFromParentAndCleanup(true);
        // The dim layer is removed separately and is reached through the popup, so the map's
        // reference is released only after this.
        if (engine::LayerColor* dim = m_prelevelPopup->getDimLayer()) dim->removeFromParentAndCleanup(true);
        m_prelevelPopup.reset();
    }
    m_aura.reset();
    m_exitPopup = nullptr;
    m_gameServicesPopup = nullptr;
    m_starterPackPopup = nullptr;
    m_dailyPopup = nullptr;
    m_unavailablePopup = nullptr;
}
