#pragma once
// The level map: a vertical strip of map pieces, one band of level buttons over each, in a scroll
// view, with the hat and aura on the next level, coins ahead, the top menu, the pre-level popup and
// the exit popup. Made by createScene, built by the scene's setScene hook.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/ui/ScrollView.h"
#include "scenes/frontend/WelcomeScreen.h"
#include "scenes/frontend/CoinsPopup.h"
#include "services/ICoinsCountChanged.h"
#include "services/ITransactionObserver.h"
#include "services/buSMyLevelsData.h"
#include "services/buUpdateData.h"
#include "services/fbEErrorCode.h"

class BasePopUp;
class ILazyNode;
class LevelInitializer;
class ZerarozIvivirOdevIvod;

namespace engine {
class Scene;
}

class LevelsMapLayer : public WelcomeScreen, public engine::ui::ScrollViewDelegate, public ICoinsCountChanged,
                       public ITransactionObserver {
public:
    using BuiltCallback = std::function<void(engine::Ref*)>;
    // Makes the scene in which the current level is played. The level screen registers it; without
    // one a level start logs and the map stays.
    using LevelSceneFactory = std::function<engine::Scene*()>;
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
    void OnCoinsCountChanged(Wallet* wallet, const int& count) override;

    // Coins for money: the coin shop and the starter pack (store product 17).
    static constexpr int kStarterPackProduct = 17;
    static constexpr const char* kStarterPackLayout = "starter_pack.json";
    void openCoinsPopup();
    void StarterPackClicked(engine::Ref* sender);
    void BuyClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;
    CoinsPopup* getCoinShop() const { return m_coinShop.get(); }
    BasePopUp* getStarterPackPopup() const { return m_starterPackPopup; }
    ZerarozIvivirOdevIvod* getStarterPackButton() const { return m_starterPackButton; }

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
    int getPendingRequests() const { return m_pendingRequests; }

    // Level buttons, lock rule, stars.
    static int LastOpenIndex();
    static std::string GetLevelButtonSprite(int level);
    int setUpLevelButtons(float mapScale, engine::Node* stars);
    ZerarozIvivirOdevIvod* GetMenuItemForLevel(int index, int lastOpenIndex, int lastOpenedWorld, float size);
    void UpdateLastOpenMap();
    void ReloadMap();

    // Decorations.
    void setLevelAura();
    void setUpHatWithBear(float scale);
    engine::Vec2 GetHatPos(int index) const;
    void SetHatPos(int index);
    void updateStarsProgress(int stars);
    void updateCoinsOnMap();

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

    // The pre-level popup and entering a level.
    void CreatePrelevelPopup();
    void LevelClicked(engine::Ref* sender);
    void OpenPreLevelCommon(int level);
    void LevelPopupOpened() { PopupOpened(); }
    void PlayLevelClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void EnterLevelCommon();
    void ReplayPopupClosed();
    void SecondaryPopUpOpened();
    void SecondaryPopUpClosed();

    // The exit popup.
    void noButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void yesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void rateUsNow(engine::Ref* sender, engine::ui::TouchEventType type);
    void moregamesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);

    // What tests and the level screen read.
    bool isSceneBuilt() const { return m_sceneBuilt; }
    int getBandCount() const { return m_bandCount; }
    float getPieceHeight() const { return m_pieceHeight; }
    const std::vector<engine::RefPtr<engine::Node>>& getBands() const { return m_bands; }
    const std::vector<engine::Rect>& getBandRects() const { return m_bandRects; }
    const std::vector<ILazyNode*>& getMapPieces() const { return m_mapPieces; }
    const std::vector<engine::Node*>& getLevelButtons() const { return m_levelButtons; }
    const std::map<int, engine::Sprite*>& getCoinSprites() const { return m_coinSprites; }
    const std::map<int, int>& getCoinsOnMap() const { return m_coinsOnMap; }
    engine::SpriteBatchNode* getStarBatch() const { return m_starBatch; }
    engine::Sprite* getHat() const { return m_hat; }
    engine::Sprite* getAura() const { return m_aura.get(); }
    engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getMapContainer() const { return m_mapContainer; }
    BasePopUp* getPrelevelPopup() const { return m_prelevelPopup.get(); }
    BasePopUp* getExitPopup() const { return m_exitPopup; }
    LevelInitializer* getSelectedLevel() const { return m_selectedLevel; }
    bool isMenuHidden() const { return m_menuHidden; }
    bool isPopupOpen() const { return m_popupOpen; }
    int getLastOpenMap() const { return m_lastOpenMap; }
    engine::Menu* getCoinsMenu() const { return m_coinsMenu; }
    engine::Sprite* getOfflineIndicator() const { return m_offlineIndicator; }
    ZerarozIvivirOdevIvod* getSocialButton() const { return m_socialButton; }
    ZerarozIvivirOdevIvod* getRateButton() const { return m_rateButton; }

protected:
    void ReenterAfterReset() override { onEnterTransitionDidFinish(); }

private:
    void FillLevelsPlaceDictionary(float f);
    void distributeMapItems();
    void slideMenus(bool hide);
    // Scrolling, band menus and top menus together.
    void setMapTouch(bool on);
    engine::Rect viewRect() const;
    float bandHeight() const;
    void addStars(int index, int stars, const engine::Vec2& at, float scale, engine::Node* batch);
    void ShowLevelUnavailable(int level);
    // "Purchase Error" over the map; closing it hands the map back. `secondary`: without the dim fade.
    void ShowPurchaseError(bool secondary);

    BuiltCallback m_onBuilt;
    float m_topMenuWidth = 0.f;
    bool m_menuHidden = false;
    bool m_menuHiddenByScroll = true;
    bool m_popupOpen = false;
    engine::Menu* m_coinsMenu = nullptr;
    engine::Menu* m_settingsMenu = nullptr;
    engine::Menu* m_socialMenu = nullptr;
    engine::Menu* m_gameServicesMenu = nullptr;
    engine::Menu* m_starterPackMenu = nullptr;
    std::vector<engine::Menu*> m_topMenus;
    bool m_sceneBuilt = false;
    int m_worldStars = 0;
    float m_mapScale = 1.f;
    float m_pieceHeight = 0.f;
    int m_lastOpenMap = -1;
    std::string m_builtForUser;
    int m_builtResetData = 0;
    unsigned m_builtResultsGeneration = 0;
    engine::Vec2 m_rateButtonShownPos;
    engine::Vec2 m_rateButtonHiddenPos;
    engine::Vec2 m_starterPackShownPos;
    engine::Vec2 m_starterPackHiddenPos;
    ZerarozIvivirOdevIvod* m_rateButton = nullptr;
    engine::SpriteBatchNode* m_starBatch = nullptr;
    engine::RefPtr<engine::Sprite> m_aura;
    engine::Sprite* m_backgroundSprite = nullptr;
    bool m_friendsLoaded = false;
    std::vector<engine::Rect> m_bandRects;
    std::vector<std::pair<engine::Node*, int>> m_mapItems;
    std::vector<engine::RefPtr<engine::Node>> m_bands;
    std::vector<engine::Node*> m_levelButtons;
    std::vector<ILazyNode*> m_mapPieces;
    engine::Node* m_upperAnimLayer = nullptr;
    engine::Node* m_lowerAnimLayer = nullptr;
    std::map<int, int> m_coinsOnMap;
    std::map<int, engine::Sprite*> m_coinSprites;
    std::vector<engine::Vec2> m_levelPlaces;
    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::RefPtr<BasePopUp> m_prelevelPopup;
    BasePopUp* m_ratePopup = nullptr;
    engine::ui::Widget* m_goButton = nullptr;
    engine::ui::Widget* m_levelNumberLabel = nullptr;
    float m_buttonWidth = 0.f;
    engine::Sprite* m_hat = nullptr;
    engine::Node* m_mapContainer = nullptr;
    LevelInitializer* m_selectedLevel = nullptr;
    // Only the first world's entries are known; the others stay 0.
    std::map<int, float> m_worldEndLevels;
    std::map<int, int> m_worldLastMap;
    long m_lastScrollTime = 0;
    ZerarozIvivirOdevIvod* m_coinIconButton = nullptr;
    ZerarozIvivirOdevIvod* m_coinPlusButton = nullptr;
    ZerarozIvivirOdevIvod* m_coinBarButton = nullptr;
    ZerarozIvivirOdevIvod* m_socialButton = nullptr;
    ZerarozIvivirOdevIvod* m_gameServicesButton = nullptr;
    ZerarozIvivirOdevIvod* m_starterPackButton = nullptr;
    engine::LabelAtlas* m_coinsLabel = nullptr;
    engine::LabelAtlas* m_coinsShadowLabel = nullptr;
    engine::Sprite* m_pendingIndicator = nullptr;
    engine::Sprite* m_offlineIndicator = nullptr;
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
