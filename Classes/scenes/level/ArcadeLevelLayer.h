#pragma once
// The level scene with everything around the board during play: the shots or seconds counter on the
// wooden platform, the star bar with the score, the swap button, the fireball and bomb lanterns, the
// aim guide, the level-goal popup at the start, the touch gate, and the arcade rules engine over
// the level record of the level it is handed (the map's tap, then Next or Replay).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/ArcadeBubblesModeProtocol.h"
#include "board/BoardGeometry.h"
#include "codes/BoostTypes.h"
#include "board/GiftsManager.h"
#include "board/ICountChanged.h"
#include "board/PlayedLevelScene.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "scenes/level/ArcadeLevelPlay.h"
#include "scenes/level/BoostShotPictures.h"
#include "scenes/level/InGameMenu.h"
#include "scenes/level/StarBar.h"
#include "engine/ui/Widget.h"
#include "services/ECoinsPurchaseStatus.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "scenes/level/LevelLayer.h"
#include "services/ICoinsCountChanged.h"
#include "services/IVideoAdsObserver.h"

class ArcadeBubblesMode;
class BasePopUp;
class Boost;
class LevelInitializer;
class LevelResultPopup;
class ZerarozIvivirOdevIvod;

// The extra power-ups a level scene starts with; the map passes none.
struct SExtraArcadePowerups {
    int bombs = 0;
    int multiColors = 0;
    int unused = 0;
};

class ArcadeLevelLayer : public LevelLayer,
                         public ArcadeBubblesModeProtocol,
                         public ICountChanged,
                         public ICoinsCountChanged,
                         public IVideoAdsObserver,
                         public PlayedLevelScene {
public:
    static constexpr int kSwapButtonTag = 909912;
    static constexpr int kStar1OverlayTag = 109;
    static constexpr int kStar2OverlayTag = 110;
    static constexpr int kStar3OverlayTag = 111;
    static constexpr int kPlusLanternTag = 151;
    static constexpr int kSwitchMarkerTag = 222223;

    struct SInnerBoostStruct {
        Boost* counter = nullptr;
        engine::RefPtr<engine::Sprite> shine;
        ZerarozIvivirOdevIvod* button = nullptr;
        float shineOffset = -0.07f;
        // The lantern's meter on the button, and its hint arrow (null until placed, or when tapped before).
        engine::ProgressTimer* meter = nullptr;
        engine::Sprite* arrow = nullptr;
    };

    // A scene that plays level `level` once set up (setScene).
    static ArcadeLevelLayer* create(const SExtraArcadePowerups& powerups, int level);
    static engine::Scene* createScene(const SExtraArcadePowerups& powerups, int level);
    static void PreloadCaching();

    // --- virtual operations added, in slot order ---
    void OnCoinsCountChanged(Wallet* wallet, const int& count) override;
    using LevelLayer::init;
    virtual bool init(const SExtraArcadePowerups& powerups, int level);
    void MovesChanged(int moves) override;
    void TimeChanged(int elapsedSeconds) override;
    void RunWinAnimations() override;
    bool IsRandomGift(int) override { return false; }
    engine::Vec2 GetMovesPosition() const override;
    engine::Vec2 GetBubbleSoapSniperPosition() const override;
    void HideCancelBoost() override;
    void FireballLantern() override;
    void BombLantern() override;
    // The multicolour and death-row lanterns have no button: they light without anything shown.
    void MultiColorLantern() override;
    void DeathRowLantern() override;
    // Whether `type`'s lantern is lit (a free shot); false for a boost without a lantern.
    bool LanternCharged(BoostTypes type);
    bool HasFireballLantern() override { return m_play->m_fireballCharged; }
    bool HasBombLantern() override { return m_play->m_bombCharged; }
    bool HasMultiColorLantern() override { return m_play->m_multiColorCharged; }
    bool HasDeathRowLantern() override { return m_play->m_deathRowCharged; }
    void OnCountChanged(Boost* boost, int count) override;
    int GravityPercent() const override;
    void VideoAdCompleted(const char* zone, bool skipped) override;
    virtual void HandlePowerups(const SExtraArcadePowerups& powerups);
    virtual void levelTime(float dt);
    void EnableAllGameFeatures(bool enable) override;
    virtual void DoSwap();
    bool SwapBubbles() override;
    const engine::Node* SwapButton() const override;
    virtual void Wakeup() {}
    // Restarts the play in place with the level just played (the in-game menu's and the result's Replay).
    virtual void newGameButtonClicked(engine::Ref* sender);
    // Drops the play and starts one of `level` in place (Next hands the level after the played one);
    // ignored while the board scrolls.
    virtual void StartPlay(int level);

    // --- overrides of the base scene ---
    void setScene() override;
    void onEnterTransitionDidFinish() override;
    BaseBubblesMode* GetMode() override;
    void LoadBalls() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ScoreAdded(int points, int total) override;
    void TurnEnded(Ball* landed) override;
    void BallFired() override { LevelLayer::BallFired(); }
    void DrawCombo(int count) override;
    engine::Vec2 GetCannonPosition() const override { return LevelLayer::GetCannonPosition(); }
    float GetCannonRotation() const override;
    // Limits the angle, colours the aim dots and lays them along the shot's path.
    void SetCannonRotation(const float& degrees) override;
    bool AimLanding(float degrees, const engine::Vec2& start, int& row, int& col) const override;
    engine::Vec2 GetTargetPosition() const override { return engine::Vec2(); }
    void SetTargetVisibility(const bool& visible) override;
    void SwitchCannon(const std::string& image, const std::function<void()>& then) override;
    void OnGameEnd(bool won, EOnGameEndReason reason) override;
    void OnGameOverAnimEnd() override;

    // --- the boost shots' pictures and reports ---
    void BoostArmed(BoostTypes type) override;
    void FireballReleased() override { m_boostPictures.FireballReleased(); }
    void FireballFlightStarted(engine::Sprite* fireball) override { m_boostPictures.FireballFlies(fireball); }
    void FireballFlightEnded(engine::Sprite*) override { m_boostPictures.FireballLanded(); }
    void SniperSoapStarted(engine::Sprite* soap) override { m_boostPictures.SoapStarts(soap); }
    void SniperSoapArrived(engine::Sprite* soap) override { m_boostPictures.SoapArrives(soap); }
    void BombShotLanded(Ball* landed) override;
    void BoostInventoryChanged(const char* action, int amount, BoostTypes type, const char* source) override;
    void FireballStreak(int movesLeft) override;
    BoostShotPictures& GetBoostPictures() { return m_boostPictures; }

    // --- the played level, as a player sees it ---
    const std::vector<std::pair<bool, EOnGameEndReason>>& GameEnds() const override { return m_play->m_gameEnds; }
    // The same play goes on with more shots (or seconds), while the loss is still pending. A loss
    // this scene has shown already (it shows one at once: there is no out-of-shots offer yet)
    // stays lost.
    void AddMovesOrTime(int moves) override;
    void ShowLevelLost() override;

    // --- back to the map ---
    // After 0.6 s, GoToLevelsMap. What the result popup's close leads to.
    void ChangeToLevelsMap(bool won, EOnGameEndReason reason);
    // Keeps a won level's score and stars when the score beats the stored one (both together, so
    // a weaker replay keeps the earlier stars), then shows a new map.
    void GoToLevelsMap(bool won, EOnGameEndReason reason);

    // --- end of a level and its result ---
    // The failure banner: in below the screen, up to the middle from 0.5 s to 1 s, gone at 2.5 s,
    // when the result follows.
    void ShowLevelFailed(EOnGameEndReason reason);
    // The result popup's close (and the error popups' after it): back to the map, once.
    virtual void PopupClosed();
    // The rating prompt first when it is due, else the result popup.
    void openGameEndPopup();
    // Saves a win, pays a coin level, reports it, then fills and opens the result popup.
    void gameEndPopup();
    // A won play's score and stars kept in the store (its first win reported), once a play.
    void SaveWonResult();
    void sendAnalytics(bool, int) {}
    // A won level reported to the game services (its achievement when it is one).
    void checkAchieves();
    // At every level start, once per launch and user: the greatest level and the achievements it
    // has reached.
    void resendCurrentAchieves();
    // The rating prompt, built closed with its continuation (the result popup), then opened.
    void CreateRating(const std::function<void()>& continuation);
    void ShowRating();
    // Nothing calls these two. GameEnded reports the finished play to the level-ease bookkeeping
    // (a win, or a loss with its reason); the goal line it builds is for a report not written.
    void GameEnded(engine::Ref* sender);
    // The interstitial hook of a later version: shows nothing.
    void showFullScreenAd() {}
    // A level's goal in a line: the score for a score goal, else what to clear or save.
    static std::string GoalDescription(int goalType, int score, int targetColor);
    // Closing the result popup by Replay or Next: the starter-pack offer may come first.
    void ReplayAfterPopupClosed();
    void NextAfterPopupClosed();
    void StarterPackClicked(const std::function<void()>& continuation);
    // Whether a level record follows `level` in the catalogue.
    static bool HasLevelAfter(int level);
    // A popup over the result popup (the share error) opens, and has closed.
    void SecondaryAfterLevelPopUpOpened();
    void SecondaryAfterLevelPopUpClosed();
    LevelResultPopup* GetResultPopup() const { return m_resultPopup.get(); }
    BasePopUp* GetRatingPopup() const { return m_ratingPopup; }
    BasePopUp* GetStarterPackPopup() const { return m_starterPackPopup; }
    bool IsLevelWon() const { return m_play->m_levelWon; }
    // The number of the level being played, carried by the play from the choice that made it.
    int PlayedLevel() const { return m_play->m_levelNumber; }

    void SetTarget(engine::Node* ignored, LevelInitializer* level);
    // The three star markers (and their full overlays) at the record's thresholds on the bar.
    void PlaceStarMarkers();
    void updateTarget(float dt);
    void CreateMessageNode(const std::string& image);
    // The hearts of the two-colours message have reached the hint places, which go.
    void TwoColorsHintDone();
    void ReleaseUI() { setTouchEnabled(true); }

    // --- boost bar and boost shots ---
    // A click on a boost button; `fromCode` repeats the last click (then `sender` is ignored).
    virtual void OnBoostClicked(engine::Ref* sender, bool fromCode);
    void BoostItemClicked(engine::Ref* sender) { OnBoostClicked(sender, false); }
    static std::string GetBoostImage(BoostTypes type);
    // The purchase popup's callbacks: a boost bought for coins, and the end of every close.
    void BuyBoost(int product);
    virtual void BuyBoostClosed();
    // Nothing calls it: the popup that shows a newly unlocked boost.
    virtual void OpenBoostUnlockPopupInLevel(const BoostTypes& type, std::function<void()> continuation);

    // --- lanterns ---
    void DrawBurstSequence(int count) override;
    void DrawMultiColorSequence(int count) override;
    void DrawDeathRowSequence(int count) override;
    // The lit (`up`) or out look of a lantern's button.
    void LanternUpCommon(const BoostTypes& type, bool up);
    void createTutorialArrow(engine::Sprite** arrow, ZerarozIvivirOdevIvod* button);

    // --- gifts ---
    void FoundGift() override;
    // The boost of a gift drawn in the surprise popup's image place, which is emptied first.
    static void DrawGiftPicture(engine::ui::Widget* place, BoostTypes type);
    void CloseGiftPopup(BasePopUp* popup);

    // --- coins bar, purchases and the out-of-shots offer ---
    void CreateCoinsBar();
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;
    void ShowPurchaseEndPopup(EOnGameEndReason reason);
    void OutOfMovesPurchase(engine::Ref* sender, engine::ui::TouchEventType event);
    void OutOfMovesPurchaseResult(ECoinsPurchaseStatus status);
    void ShowVideoClicked(engine::Ref* sender, engine::ui::TouchEventType event);
    // More shots (shot levels) or seconds (time levels); play goes on and the offer closes.
    void AddMovesOrTime(int moves, int seconds);
    void MovesAddedPopupClosed();
    void PurchaseFailedClosed();
    // The offer closed without more shots: the level is lost. The end of level continues from here.
    virtual void PurchaseEndPopupClosed(EOnGameEndReason reason);

    // --- in-game menu, level-goal popup and quitting ---
    void CreateInGameMenu(float scale, float unused);
    void OpenInGameMenu(engine::Ref* sender);
    void CloseInGameMenu();
    void SoundOnOff(engine::Ref* sender);
    void MusicOnOff(engine::Ref* sender);
    virtual void ShowInfo(engine::Ref* sender);
    // Nothing calls it: the pointing animation ("lion_point") of the info layout.
    void InfoAnim();
    static constexpr const char* kInfoLayout = "pop_all_bubbles.json";
    void ExitGameMenu(engine::Ref* sender);
    void ReplayGameMenu(engine::Ref* sender);
    void YesButtonClicked(engine::Ref* sender, engine::ui::TouchEventType event);
    void NoButtonClicked(engine::Ref* sender, engine::ui::TouchEventType event);
    void ClosePopUpOpened();
    void ClosePopUpClosed();
    // The menu where its last open or close takes it, at once (when a restart stops its motion).
    void SettleInGameMenu();
    // A settings item shows the frame of its new state.
    void ShowSetting(ZerarozIvivirOdevIvod* item, const char* frame);
    // Closes the scene's popups and the menu at once, as a level ends.
    void ClosedOpenedPopups();
    // The goal popup's preset close: for a finished movement (type 1) the bar and the menu button
    // work again and play goes on.
    void hideArmatureCallbackListenerForInfo(engine::Armature* armature, int movementType, const char* movement);
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void update(float dt) override;

    // --- read access for tests and benchmarks ---
    ArcadeBubblesMode* GetArcadeMode() const { return m_mode; }
    LevelInitializer* GetLevel() const { return m_level; }
    engine::LabelAtlas* GetMovesLabel() const { return m_movesLabel; }
    engine::Sprite* GetStarMarker(int star) const;
    engine::Menu* GetBoostMenu() const { return m_boostMenu; }
    BasePopUp* GetGoalPopup() const { return m_goalPopup.get(); }
    const std::map<BoostTypes, SInnerBoostStruct>& GetBoostItems() const { return m_boostItems; }
    Boost* GetBoostCounter(BoostTypes type) const;
    int GetEarnedStars() const { return m_play->m_earnedStars; }
    bool IsPaused() const { return m_paused; }
    bool IsStartLocked() const { return m_startLock; }
    PurchaseBoostPopup* GetBoostPurchasePopup() const { return m_boostPurchasePopup.get(); }
    BasePopUp* GetOutOfShotsPopup() const { return m_outOfShotsPopup; }
    BasePopUp* GetExitPopup() const { return m_exitPopup; }
    bool IsMenuOpen() const { return m_inGameMenu.IsOpen(); }
    ZerarozIvivirOdevIvod* GetMenuButton() const { return m_inGameMenu.GetButton(); }
    ZerarozIvivirOdevIvod* GetBoostButton(BoostTypes type) const;
    engine::ProgressTimer* GetMeter(BoostTypes type) const;
    engine::Sprite* GetArrow(BoostTypes type) const;
    engine::Label* GetCoinsLabel() const { return m_coinsLabel; }
    // The coins bar (the scene's child), null until made.
    engine::Node* GetCoinsBar() const;
    ZerarozIvivirOdevIvod* GetMenuItem(int index) const;
    using EOutcome = ArcadeLevelPlay::EOutcome;
    EOutcome GetOutcome() const { return m_play->m_outcome; }

    ArcadeLevelLayer();
    ~ArcadeLevelLayer() override;

protected:
    // The ball diameter and the window size, by which every section lays out its nodes.
    static double diameter();
    static engine::Size window();
    void UpdateTarget();
    void updateTargetInner();
    void OpenStartPopup();
    void CreateGoalPopup();
    // The screen view and the named event of a level that starts.
    void ReportLevelStarted(int level);
    void ShowEarnedStarMarkers(int stars);
    void OpenBoostPurchase(BoostTypes type);
    bool beyondThreshold(const engine::Vec2& at) const;
    // Why the touch gate refuses a touch that begins now (a short phrase), or null when it takes it.
    const char* touchRefusal() const;
    // The boost counters that the rules engine holds, by type (owned by the scene).
    std::map<BoostTypes, Boost*> m_counters;
    std::vector<std::unique_ptr<Boost>> m_counterStore;
    BoostShotPictures m_boostPictures;
    InGameMenu m_inGameMenu;
    StarBar m_stars;

    bool m_touchRefused = false;
    bool m_twoColorsShown = false;
    bool m_countdownShown = false;
    engine::Menu* m_boostMenu = nullptr;
    bool m_paused = false;
    bool m_exitConfirmOpen = false;
    // The current play, never null (before setScene, one of the scene's level without a record); a
    // restart drops it and makes the next.
    std::unique_ptr<ArcadeLevelPlay> m_play = std::make_unique<ArcadeLevelPlay>(ArcadeLevelPlay::kNoNumber, nullptr);
    // The current play's record (owned by the play).
    LevelInitializer* m_level = nullptr;
    // The arcade view of `m_rulesEngine`, which owns the engine; cleared with it.
    ArcadeBubblesMode* m_mode = nullptr;
    engine::RefPtr<BasePopUp> m_goalPopup;
    std::map<BoostTypes, SInnerBoostStruct> m_boostItems;
    engine::RefPtr<PurchaseBoostPopup> m_boostPurchasePopup;
    int m_dollsLeft = -1;
    GiftsManager m_gifts;
    int m_hudScore = 0;
    int m_movesLeft = 0;
    int m_timeLeft = 0;
    engine::LabelAtlas* m_movesLabel = nullptr;
    SExtraArcadePowerups m_powerups;
    BasePopUp* m_outOfShotsPopup = nullptr;
    BasePopUp* m_exitPopup = nullptr;
    float m_lanternY = 0.f;
    float m_boostItemScale = 1.f;
    engine::Color3B m_aimColor = engine::Color3B(0, 0, 0);
    // The aim guide's trace at the last rotation, for AimLanding; unknown when it drew none.
    struct AimTrace {
        float degrees = 0.f;
        engine::Vec2 start;
        int row = 0;
        int col = 0;
        bool known = false;
    };
    AimTrace m_aimTrace;
    int m_friendsLevel = -1;
    bool m_leaving = false;
    engine::RefPtr<LevelResultPopup> m_resultPopup;
    // Owner slots: each empties when its popup has closed.
    BasePopUp* m_ratingPopup = nullptr;
    BasePopUp* m_starterPackPopup = nullptr;
    engine::MenuItem* m_lastBoostItem = nullptr;
    engine::Label* m_coinsLabel = nullptr;
    engine::ui::Widget* m_quitButton = nullptr;
    engine::ui::Widget* m_resumeButton = nullptr;
    // The layout whose "lion_point" InfoAnim plays: the level goal's.
    std::string m_infoLayout = kInfoLayout;
    // Surprise popups on screen (they do not open through the popup framework).
    std::vector<engine::RefPtr<BasePopUp>> m_giftPopups;
    // Stock counts set back to 0 for a new play are not written over the stored stocks.
    bool m_resettingStocks = false;
    // Off from the win's start until the next play: a shot's end then does not bring the bar back.
    bool m_gameFeatures = true;
    // Expires with the scene: answers that may arrive later (an interstitial closing, the wallet's
    // server reply) check it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    // The tests read what the scene never needs to tell through tests/scenes/level/ArcadeLevelLayerProbe.h.
    friend class ArcadeLevelLayerProbe;
    // The steps of setScene after the base scene's, in order.
    void BuildMovesCounter();
    void PlaceLanterns();
    void BuildSwapButton();
    void BuildStarBar();
    // The interstitial's timer, the start reports and the first level's tutorial event.
    void ReportLevelEntered();
    // Drops the current play and makes one of `level`, with its record (the rules engine must be gone).
    void NewPlay(int level);
    // A counter of the stored stock of `type`, owned by the scene, read, and given to the rules engine.
    Boost* AddCounter(BoostTypes type);
    // The steps of a restart, in order, around the base scene's DropBoard and RemakeBoard: the old
    // play's timers, pictures, lanterns and counters stop; the new play's rules engine fills the
    // new board, which scrolls in.
    void StopPlay();
    void ResetStarBar();
    void StartRules();
    void ResetMovesCounter();
    void ScrollBoardIn();
    void PutLanternsOut();
    // The fireball and bomb lanterns back at their places beside the platform.
    void ReturnLanterns();
    void CreatePostlevelPopup();
    void makeBoostButton(BoostTypes type, float u, std::vector<engine::MenuItem*>& items);
    void HideBoostBar();
    // A lantern's charge of `count` towards `threshold` on its meter, while it is out.
    void ShowCharge(BoostTypes type, bool charged, int count, int threshold);
    void LightLantern(BoostTypes type, bool& charged);
    // The bar as a stock boost's shot leaves it (hidden) or finds it (shown): the swap button, the
    // other buttons fading in 0.1 s, the meters and shines.
    void ShowBoostBar(bool shown);
    // A popup of the scene is open: a refused touch's end then leaves the pause alone.
    bool AnyScenePopupOpen() const;
    void MoveCoinsBar(bool shown);
    // One start power-up's flight: from below the screen; the last of its kind lands with `landed`.
    struct Flight {
        engine::Vec2 from;
        bool last;
        std::function<void()> landed;
    };
    // `count` flights, each started by `launch` (false: it found no bubble).
    void LaunchPowerups(int count, const std::function<bool(const Flight&)>& launch);
    // Leaves for a new map scene, sliding it in from the right.
    void ShowLevelsMap();
};
