#pragma once
// The level map: a vertical strip of map pieces, one band of level buttons over each, in a scroll
// view, with the hat and aura on the next level, coins ahead, the top menu, the pre-level popup and
// the exit popup. Made by createScene, built by the scene's setScene hook.
//
// Its sources, one a section: LevelsMapLayer.cpp (creation, the build, entering and leaving, the
// top menu's forwards), ...Buttons (level buttons, lock rule, stars, opening a world), ...Decorations
// (aura, hat, stars progress, coins on the map), ...Scrolling (bands in view, menu hiding), ...Social
// (login, server results, friends on the map), ...Prelevel (the pre-level popup, entering a level,
// popup bookkeeping), ...Purchases (coin shop, starter pack) and ...Popups (game services, gift,
// daily bonus, goal, video, exit with more games, rating panel). MapTopMenu builds and holds the buttons over the map's edges. The button places come
// from data/map/button_places.txt.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Armature.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "board/ICountChanged.h"
#include "levels/LevelsFactory.h"
#include "scenes/frontend/WelcomeScreen.h"
#include "scenes/frontend/CoinsPopup.h"
#include "scenes/frontend/MapFriends.h"
#include "scenes/frontend/MapTopMenu.h"
#include "scenes/frontend/PopupGift.h"
#include "services/ICoinsCountChanged.h"
#include "services/ITransactionObserver.h"
#include "services/IVideoAdsObserver.h"
#include "services/buSFriendsLevels.h"
#include "services/buSMyLevelsData.h"
#include "services/buUpdateData.h"
#include "services/fbEErrorCode.h"

class BasePopUp;
class FriendsScoresPanel;
class ILazyNode;
class LazyNodeArmature;
class LevelInitializer;
class ZerarozIvivirOdevIvod;

namespace engine {
class Scene;
}

class LevelsMapLayer : public WelcomeScreen, public engine::ui::ScrollViewDelegate, public ICoinsCountChanged,
                       public ITransactionObserver, public IVideoAdsObserver, public ICountChanged {
public:
    using BuiltCallback = std::function<void(engine::Ref*)>;
    // Makes the scene in which the level of the given number is played. The level screen registers
    // it; without one a level start logs and the map stays.
    using LevelSceneFactory = std::function<engine::Scene*(int level)>;
    static void SetLevelSceneFactory(LevelSceneFactory factory);

    static constexpr int kLevelsPerPiece = 14;
    static constexpr float kPieceUnits = 1600.f;
    static constexpr int kBandMenuTag = 12345;
    static constexpr int kPrelevelPopupTag = 123123;
    static constexpr int kStarTagBase = 100000;
    static constexpr int kCoinsPerLevel = 5;
    static constexpr const char* kPieceImage = "map_trail.png";
    static constexpr const char* kPrelevelLayout = "start_game.json";
    static constexpr const char* kExitLayout = "exit_game.json";

    static engine::Scene* createScene(const BuiltCallback& callback);
    // A map scene made as every creator makes one (no callback, built, its daily bonus set), to show.
    static engine::Scene* createBuiltScene();
    static LevelsMapLayer* create(const BuiltCallback& callback = {});
    static void PreloadCache();
    // The map when it is the running scene's first child: replies that may outlive the map find it so.
    static LevelsMapLayer* Running();

    bool init() override;
    ~LevelsMapLayer() override;
    void setScene() override;
    void setDailyBonus() {}
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // WelcomeScreen
    void FacebookReload() override;
    void PopupOpened() override;
    void PopupClosed() override;
    void setFacebookVisibility(bool visible) override;
    bool getFacebookVisibility() override;

    void scrollViewDidScroll(engine::ui::ScrollView* view) override;
    // The map never zooms.
    void scrollViewDidZoom(engine::ui::ScrollView*) {}
    void OnCoinsCountChanged(Wallet* wallet, const int& count) override;

    // Coins for money: the coin shop and the starter pack (store product 17).
    static constexpr int kStarterPackProduct = 17;
    static constexpr const char* kStarterPackLayout = "starter_pack.json";
    void openCoinsPopup();
    void StarterPackClicked(engine::Ref* sender);
    void BuyClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;
    // Tells the map's own purchase observer that `product` was bought; nothing calls it yet.
    void BuyBoost(int product);
    CoinsPopup* getCoinShop() const { return m_coinShop.get(); }
    BasePopUp* getStarterPackPopup() const { return m_starterPackPopup; }

    // Social login and the game server's copy of the player's results.
    void ReloadFb();
    void LoadUserLevels();
    void IncreasePendingRequests();
    void DecreasePendingRequests(bool reset);
    void FacebookLoginClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void InviteFriendsClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // Replies: they capture nothing of the map and find it again when they run. `user` is the
    // per-user store's user the request was made for; a reply for another user is dropped.
    static void ServerDataLoaded(const buSMyLevelsData& data, const fbEErrorCode& code, const std::string& user);
    static void ServerUpdateAnswered(const buUpdateData& data, const fbEErrorCode& code);
    static void FacebookLoginFinished(const fbEErrorCode& code);
    // No boost count has the map as its observer: a change is nothing to the map.
    void OnCountChanged(Boost*, int) override {}

    // Friends on the map: each friend who plays stands beside the button of the level the game
    // server reports for them (limited to the map's buttons), at most three pictures a button.
    static constexpr int kAvatarTagOffset = MapFriends::kAvatarTagOffset;
    static constexpr int kAvatarsPerButton = MapFriends::kAvatarsPerButton;
    void LoadFriendsLevels();
    // The reply of the refresh `refresh`: dropped unless it answers the map's latest refresh.
    static void FriendsLevelsLoaded(const std::vector<buSFriendsLevels>& friends, unsigned refresh);
    const std::map<int, std::vector<buSFriendsLevels>>& getFriendsByLevel() const { return m_friends.ByLevel(); }
    // The player's own picture in a frame on the hat while logged in; the hat's own image otherwise.
    void LoadUserPicture();

    // Level buttons, lock rule, stars.
    static int LastOpenIndex();
    // The 0-based world that the gate over the button of `index` opens (placeWorldGate): the level
    // is the first unfinished one and begins the world after the last opened one. -1 otherwise.
    static int WorldAtGate(int index);
    static std::string GetLevelButtonSprite(int level);
    // The colour of a re-dressed button's number: black for every level.
    engine::Color3B GetLevelButtonHighlightColor(int level) const;
    int setUpLevelButtons(float mapScale, engine::Node* stars);
    ZerarozIvivirOdevIvod* GetMenuItemForLevel(int index, int lastOpenIndex, int lastOpenedWorld, float size);
    void UpdateLastOpenMap();
    void ReloadMap();

    // Decorations.
    // One animated decoration: the map makes a LazyNodeArmature of it at its build, listed under the
    // bands firstBand to lastBand + 1 and by its id, on the upper or the lower animation layer.
    struct SLazyLoadAnimation {
        int unused = 0;
        std::function<engine::Armature*(LazyNodeArmature*)> armatureFactory;
        std::string mainMovement;
        std::string introMovement;
        std::vector<std::string> plistFiles;
        std::vector<std::string> textureFiles;
        int firstBand = 0;
        int lastBand = 0;
        int animationId = 0;
        engine::Size touchSize;
        bool onTopLayer = false;
        std::function<void()> onLoaded;
    };
    // Queues a decoration for the build; the game queues none.
    void AddLazyAnimation(const SLazyLoadAnimation& animation) { m_lazyAnimations.push_back(animation); }
    // Both leave the queue as it is and give back `value`; the build calls the second with the piece.
    int addLanternsToLazyLoadQueue(engine::Sprite* piece, int value);
    int addAnimationsToLazyLoadQueue(engine::Sprite* piece, int value);
    // An armature of the registered data `armatureName`, not yet added to `batch`; the batch is scaled
    // to the map (`mapImageSize` is the map picture the position is measured on), turned by `angle`,
    // mirrored left to right when asked, and put at (x, yFromTop) of that picture. Null without data.
    engine::Armature* addAnimatedItemToMap(engine::Node* batch, const engine::Size& mapImageSize,
                                           const char* armatureName, double scale, int unused, int x, int yFromTop,
                                           float angle, bool mirrored);
    // An endless spray of the cannon's blast at (x, yFromTop) of the map picture, not yet attached.
    engine::ParticleSystem* createFireworksNode(const engine::Size& mapImageSize, float scale,
                                                engine::ParticleSystem::Mode mode, const engine::Vec2& gravity,
                                                float speed, float angle, float angleVariance, float emissionRate,
                                                int positionVarianceX, int positionVarianceY, float startSize,
                                                int unused, int x, int yFromTop);
    const std::map<int, std::vector<ILazyNode*>>& getLazyNodesByBand() const { return m_lazyNodesByBand; }
    const std::map<int, ILazyNode*>& getLazyNodesById() const { return m_lazyNodesById; }

    void setLevelAura();
    void setUpHatWithBear(float scale);
    engine::Vec2 GetHatPos(int index) const;
    void SetHatPos(int index);
    void updateStarsProgress(int stars);
    void updateCoinsOnMap();
    // A coin's flight; the map shows none.
    void DoCoinAnimation(bool, int, float, float) {}
    // A height in piece units measured from the other end of the map.
    int GetReversedY(int y) const;

    // Scrolling and bands.
    void updateActiveNodes(float dt);
    void HideMenu();
    void ShowMenu();
    bool isBandVisible(int band) const;

    // Top menu and indicators.
    void CreateTopMenu();
    void setUpConnectionIndicators(float mapScale);
    void updateNetworkConnection(float dt);
    void EnableTopMenu(bool enabled);
    void updateBackgroundMusic(float dt);
    // The game-services popup of the top menu's button: built at each opening, gone once closed.
    static constexpr const char* kGameServicesLayout = "leaderboard.json";
    void GooglePlayServicesClicked(engine::Ref* sender);
    // Its two buttons: the Java side shows the achievements or the leaderboards; the popup stays.
    void AchievementsPressed(engine::Ref* sender, engine::ui::TouchEventType type);
    void LeaderBoardPressed(engine::Ref* sender, engine::ui::TouchEventType type);
    BasePopUp* getGameServicesPopup() const { return m_gameServicesPopup; }

    // The pre-level popup and entering a level.
    void CreatePrelevelPopup();
    void LevelClicked(engine::Ref* sender);
    void OpenPreLevelCommon(int level);
    void LevelPopupOpened() { PopupOpened(); }
    // The map's lock around a popup over it, the one way every popup takes it: `Locking` is what
    // the popup's Open calls once it is in (the map's touches and menu go), `Unlocking` the close
    // callback that gives them back.
    static BasePopUp::OpenedSelector Locking() {
        return static_cast<BasePopUp::OpenedSelector>(&LevelsMapLayer::LevelPopupOpened);
    }
    std::function<void()> Unlocking() {
        return [this] { PopupClosed(); };
    }
    // The popup keeps no level of its own: the level scene makes its own from the number at Go.
    void SetTarget(BasePopUp*, LevelInitializer*) {}
    // A boost button of the popup, which the layout does not have.
    void PreBoostClicked(engine::Ref*, engine::ui::TouchEventType) {}
    void PlayLevelClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // Go: the level the pre-level popup shows, handed to the level scene.
    void EnterLevelCommon();
    void ReplayPopupClosed();
    void SecondaryPopUpOpened();
    void SecondaryPopUpClosed();
    // The friends' high scores in the pre-level popup's "friends_panel"; the connect button there
    // logs in from the map.
    engine::ui::TableView* CreateFacebookList();

    // The map's side of opening a world (a tap on the world's gate level plays its comic, whose end
    // opens it); screens that no button of the map opens yet: the gift popup, the daily bonus, the
    // level's goal over the pre-level popup and the rewarded-video offer.
    static constexpr int kInfoPopupTag = 3020;
    static constexpr const char* kGiftLayout = "boosts.json";
    static constexpr const char* kDailyLayout = "daily_bonus.json";
    static constexpr const char* kInfoLayout = "popup_beforelevel_target.json";
    static constexpr const char* kRewardedVideoZone = "DefaultRewardedVideo";
    // Pushes the comic of the 0-based `world` over the map; its end opens the world. A world
    // without a comic opens at once. Once until the world has opened.
    void PlayWorldComic(int world);
    // `world` is 0-based: 1 opens the second world.
    void WorldUnlocked(int world);
    void HatMoved();
    void findCoinsOnMap();
    void UpdateMenuItemForLevel(int index, int lastOpenIndex);
    // A negative ticket index announces no tickets; `coins` is the coin count of a coins gift.
    void OpenBoostUnlockPopup(const PopupGift& gift, std::function<void()> continuation, int ticketIndex,
                              int ticketCount, int coins);
    void DailyPopupOpen(engine::Ref* sender);
    void QuestsPressed(engine::Ref* sender, engine::ui::TouchEventType type);
    void InfoClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void SetInfoPopup(BasePopUp* popup);
    void ShowVideoClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void VideoAdCompleted(const char* zone, bool skipped) override;
    BasePopUp* getDailyPopup() const { return m_dailyPopup; }
    // The number of levels up to the end of the 0-based world; 0 for no such world.
    int getWorldEndLevel(int world) const;
    int getWorldLastMap(int world) const;

    // The exit popup.
    void noButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void yesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void rateUsNow(engine::Ref* sender, engine::ui::TouchEventType type);
    // The map's own rate button: the same as the exit popup's.
    void MapRateUsClicked(engine::Ref* sender);
    // A promotion of another game when the cross-promotion library has one and nothing was
    // bought (it leads back to a new map); otherwise the activity's own more-games offer.
    void moregamesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);

    // The rating panel, which nothing opens yet: rate, later or no thanks; `done` runs as it closes.
    static constexpr const char* kRateLayout = "Jubrava_rate_panel_1.json";
    void OpenRatePopup(std::function<void()> done);
    void RatingPopupOpened();
    // By the sender's tag: 0 later, 1 no thanks (stored as rated).
    void RateStarPressed(engine::Ref* sender, engine::ui::TouchEventType type);
    void RateButtonPressed(engine::Ref* sender, engine::ui::TouchEventType type);
    BasePopUp* getRatePopup() const { return m_ratePopup.get(); }

    // What tests and the level screen read.
    bool isSceneBuilt() const { return m_sceneBuilt; }
    const std::vector<engine::Node*>& getLevelButtons() const { return m_levelButtons; }
    const std::map<int, engine::Sprite*>& getCoinSprites() const { return m_coinSprites; }
    const std::map<int, int>& getCoinsOnMap() const { return m_coinsOnMap; }
    engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getMapContainer() const { return m_mapContainer; }
    BasePopUp* getPrelevelPopup() const { return m_prelevelPopup.get(); }
    FriendsScoresPanel* getFriendsPanel() const { return m_friendsPanel.get(); }
    BasePopUp* getExitPopup() const { return m_exitPopup; }
    LevelInitializer* getSelectedLevel() const { return m_selectedLevel.get(); }
    bool isMenuHidden() const { return m_topMenu.IsHidden(); }
    bool isPopupOpen() const { return m_popupOpen; }
    const MapTopMenu& getTopMenu() const { return m_topMenu; }
    engine::Menu* getCoinsMenu() const { return m_topMenu.GetCoinsMenu(); }

protected:
    void ReenterAfterReset() override { onEnterTransitionDidFinish(); }

private:
    // The tests read what the map never needs to tell through tests/scenes/frontend/LevelsMapLayerProbe.h.
    friend class LevelsMapLayerProbe;
    // The steps of a build given the first unfinished level and the last opened world, which
    // setUpLevelButtons records, so that a reload reads them from the store once.
    static int LastOpenIndex(int greatest, int world);
    static int WorldAtGate(int index, int greatest, int world);
    void UpdateLastOpenMap(int world);
    void setLevelAura(int greatest);
    void setUpHatWithBear(float scale, int greatest);
    // Moves the resting map by the least amount, within a quarter of the screen, that leaves no level
    // button in view under the top bar's buttons; stays put when none does.
    // True when it moved the map (animated: in a short glide, as after a finger's drag).
    bool restClearOfTopBar(bool animated = false);
    // True when, with the map's content at `offset`, no level button in view comes within
    // `clearance` of one of `bar`.
    bool clearOfTopBar(float offset, const std::vector<engine::Rect>& bar, float clearance) const;
    void updateStarsProgress(int stars, int world);
    void updateCoinsOnMap(int greatest);
    // The build's steps, in the order setScene takes them.
    void addBackground();
    // Sets the map's scale, piece height, band count and container size from "map_trail.png"; the
    // picture's size.
    // `sprite` receives the picture measured, null without one.
    engine::Size measurePieces(engine::Sprite** sprite);
    void FillLevelsPlaceDictionary(float f);
    // The worlds' ends come from the level bookkeeping (FillWorldTables): nothing is measured here.
    void FillEndWorldDictionary(float) {}
    void addScrollView();
    // The star batch and one band a piece, each with its button menu.
    void addBands();
    void addMapPieces(const engine::Size& pieceSize);
    // The animation layers and the star batch, with the map items handed to their bands.
    void addMapItems();
    void distributeMapItems();
    // Over the locked first level of the next world, when every level before it is finished: a
    // touch area that plays the world's comic (none otherwise). Placed after the buttons are.
    void placeWorldGate();
    // The queued decorations' nodes, on their layers and in the band and id lists.
    void registerLazyAnimations();
    // Shows the loaded decorations of a band again and requests the others.
    void loadLazyNodes(int band);
    void addRateButton();
    void startTimers();
    // Scrolling, band menus and top menus together.
    void setMapTouch(bool on);
    engine::Rect viewRect() const;
    float bandHeight() const;
    void addStars(int index, int stars, const engine::Vec2& at, float scale, engine::Node* batch);
    void ShowLevelUnavailable(int level);
    // "Purchase Error" over the map; closing it hands the map back. `secondary`: without the dim fade.
    void ShowPurchaseError(bool secondary);
    // Every world's end and last band, from the worlds the level bookkeeping gives.
    void FillWorldTables();
    // The friends' pictures beside the buttons of one band, for buttons that have none yet.
    void placeFriendAvatars(int band);

    BuiltCallback m_onBuilt;
    // The coin bar, the side buttons, the starter pack, the rate button and the connection signs.
    MapTopMenu m_topMenu;
    bool m_menuHiddenByScroll = true;
    bool m_popupOpen = false;
    bool m_sceneBuilt = false;
    int m_worldStars = 0;
    float m_mapScale = 1.f;
    float m_pieceHeight = 0.f;
    int m_lastOpenMap = -1;
    std::string m_builtForUser;
    int m_builtResetData = 0;
    unsigned m_builtResultsGeneration = 0;
    int m_builtGreatest = 0;
    int m_builtWorld = 0;
    engine::SpriteBatchNode* m_starBatch = nullptr;
    engine::RefPtr<engine::Sprite> m_aura;
    engine::Sprite* m_backgroundSprite = nullptr;
    // The friends beside the buttons, from the latest refresh's reply.
    MapFriends m_friends;
    std::vector<engine::Rect> m_bandRects;
    std::vector<std::pair<engine::Node*, int>> m_mapItems;
    std::vector<engine::RefPtr<engine::Node>> m_bands;
    std::vector<engine::Node*> m_levelButtons;
    // Whether each button was made open; a reload keeps the buttons whose lock stays.
    std::vector<bool> m_levelButtonsOpen;
    std::vector<engine::Node*> m_reusableButtons;
    std::vector<bool> m_reusableOpen;
    std::vector<ILazyNode*> m_mapPieces;
    engine::Node* m_upperAnimLayer = nullptr;
    engine::Node* m_lowerAnimLayer = nullptr;
    std::vector<SLazyLoadAnimation> m_lazyAnimations;
    // Not owning: the nodes live on the animation layers, which live as long as the map.
    std::map<int, std::vector<ILazyNode*>> m_lazyNodesByBand;
    std::map<int, ILazyNode*> m_lazyNodesById;
    std::map<int, int> m_coinsOnMap;
    std::map<int, engine::Sprite*> m_coinSprites;
    std::vector<engine::Vec2> m_levelPlaces;
    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::RefPtr<BasePopUp> m_prelevelPopup;
    std::unique_ptr<FriendsScoresPanel> m_friendsPanel;
    // The rating panel opened last; kept, as the panel is only detached when it closes.
    engine::RefPtr<BasePopUp> m_ratePopup;
    // The rating panel's choice; nothing reads it.
    int m_rateChoice = 0;
    engine::ui::Widget* m_goButton = nullptr;
    engine::ui::Widget* m_levelNumberLabel = nullptr;
    float m_buttonWidth = 0.f;
    engine::Sprite* m_hat = nullptr;
    engine::Node* m_mapContainer = nullptr;
    // The level the pre-level popup shows (the tap's number, which Go hands to the level scene) and
    // its level object, from the catalogue factory.
    int m_selectedLevelNumber = LevelsFactory::kNoLevel;
    std::unique_ptr<LevelInitializer> m_selectedLevel;
    // By 0-based world: the number of levels up to its end, and the last band of the opened worlds.
    std::map<int, float> m_worldEndLevels;
    std::map<int, int> m_worldLastMap;
    // The index of the first level of the world opened last on this map; -1 before any.
    int m_worldStartLevel = -1;
    // A world's comic was pushed and has not opened its world yet.
    bool m_worldComicPlaying = false;
    // The touch area of placeWorldGate, in its band's menu; null when no gate is due.
    engine::RefPtr<engine::MenuItem> m_worldGate;
    long m_lastScrollTime = 0;
    int m_pendingRequests = 0;
    BasePopUp* m_gameServicesPopup = nullptr;
    BasePopUp* m_starterPackPopup = nullptr;
    // Made at the first opening and kept for the map's life.
    engine::RefPtr<CoinsPopup> m_coinShop;
    BasePopUp* m_exitPopup = nullptr;
    BasePopUp* m_dailyPopup = nullptr;
    BasePopUp* m_unavailablePopup = nullptr;
    int m_bandCount = 0;
};
