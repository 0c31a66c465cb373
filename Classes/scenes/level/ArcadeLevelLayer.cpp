/*
 * Builds the arcade level scene, fills its board and restarts play in place without leaving the
 * scene. At first only the level number and the power-ups are stored; setScene then lays out the
 * display, with GetMode making the first play, the boost bar and the rules engine. StartPlay does
 * the same for a replay or the next level through StopPlay, NewPlay, StartRules and ScrollBoardIn,
 * in that order. The play owns the level record while m_level and the rules engine merely point at
 * it, so the engine has to go before the play is replaced.
 */
#include "scenes/level/ArcadeLevelLayer.h"

#include <box2d/box2d.h>

#include <chrono>

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BallRopeManager.h"
#include "board/BubbleWorld.h"
#include "board/Boost.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "codes/BoostTable.h"
#include "engine/AudioEngine.h"
#include "engine/DelayTime.h"
#include "engine/Dictionary.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "levels/EaseLevels.h"
#include "levels/LevelsFactory.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LevelResults.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/JsonNumber.h"
#include "services/VideoAds.h"
#include "services/Wallet.h"
#include "ui/ZerarozIvivirOdevIvod.h"

double ArcadeLevelLayer::diameter() { return SharedMembers::getInstance()->m_ballDiameter; }

engine::Size ArcadeLevelLayer::window() { return engine::Director::getInstance()->getWinSize(); }

// Paired with RemoveDelegate in the destructor, since the wallet is handed a plain pointer to this
// scene.
ArcadeLevelLayer::ArcadeLevelLayer() { Wallet::getInstance()->AddDelegate(this); }

ArcadeLevelLayer* ArcadeLevelLayer::create(const SExtraArcadePowerups& powerups, int level) {
    return engine::createObject<ArcadeLevelLayer>(powerups, level);
}

// When the layer cannot be created the scene comes back empty, so a returned scene does not prove
// that the level was made.
engine::Scene* ArcadeLevelLayer::createScene(const SExtraArcadePowerups& powerups, int level) {
    engine::Scene* scene = engine::Scene::create();
    if (ArcadeLevelLayer* layer = create(powerups, level)) scene->addChild(layer);
    return scene;
}

ArcadeLevelLayer::~ArcadeLevelLayer() {
    engine::log(engine::LogLevel::Info, "ArcadeLevelLayer", "destructing ArcadeLevelLayer");
    // Nothing that runs later may reach the record or the counters.
    StopPendingCallbacks(true);
    if (m_resultPopup) {
        m_resultPopup->Discard();
        m_resultPopup = nullptr;
    }
    if (m_goalPopup) {
        m_goalPopup->Discard();
        m_goalPopup = nullptr;
    }
    // The rules engine points at the record and the counters: it goes first.
    ReleaseRulesEngine();
    m_mode = nullptr;
    m_level = nullptr;
    m_play.reset();
    // The items and the counter map hold plain pointers to boosts owned by m_counterStore, so the
    // store is emptied last.
    m_boostItems.clear();
    m_counters.clear();
    m_counterStore.clear();
    Wallet::getInstance()->RemoveDelegate(this);
    VideoAds::getInstance()->RemoveObserver(this);
}

bool ArcadeLevelLayer::init(const SExtraArcadePowerups& powerups, int level) {
    if (!LevelLayer::init()) return false;
    setKeyboardEnabled(true);
    m_powerups = powerups;
    // The number waits in a play without a record until setScene makes the first real play.
    m_play = std::make_unique<ArcadeLevelPlay>(level, nullptr);
    m_play->m_goalFinalRefresh = false;
    char name[32];
    // The two formatted names come out as "Boost 2 1" and "Boost 1 1".
    std::snprintf(name, sizeof name, "Boost %d 1", 2);
    m_gifts.AddGift(1, name);
    std::snprintf(name, sizeof name, "Boost %d 1", 1);
    m_gifts.AddGift(1, name);
    m_gifts.AddGift(30, "Points 3000");
    m_gifts.AddGift(9, "Points 5000");
    m_gifts.AddGift(3, "Points 20000");
    return true;
}

void ArcadeLevelLayer::PreloadCaching() {
    const SharedFiles* files = SharedFiles::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(files->GetInGameMusicPlist());
    frames->addSpriteFramesWithFile(files->GetInGameSoundPlist());
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(files->GetLevelBackgroundMusic());
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(files->GetSurpriseSound());
    frames->addSpriteFramesWithFile("bubble_blast_particle.plist");
}

int ArcadeLevelLayer::GravityPercent() const { return m_level ? m_level->GetGravityPercent() : 0; }

BaseBubblesMode* ArcadeLevelLayer::GetMode() {
    const engine::Size win = window();
    const double D = diameter();
    engine::Sprite* strip = engine::Sprite::create("barline_bg.png");
    strip->setScaleY(scaleToHeight(strip, 0.86 * D));
    strip->setScaleX(scaleToWidth(strip, win.width));
    strip->setAnchorPoint(engine::Vec2(1.f, 1.f));
    strip->setPosition(engine::Vec2(win.width, win.height));
    addChild(strip, 2);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);

    // PlayedLevel is read by value before NewPlay destroys the play it comes from. The record has
    // to be in place here because the active boosts are read from it next.
    NewPlay(PlayedLevel());
    const std::vector<BoostTypes> active =
        m_level ? m_level->GetActiveBoosts() : std::vector<BoostTypes>{BoostFireball, BoostBomb};
    const engine::Rect base = m_cannonBase->getBoundingBox();
    // With the platform's right edge at 400 in a window 640 wide, the midpoint between them is 520
    // and u is 520 * 0.8 / 3, about 138.7. A lock picture below is u / 3 wide, about 46.2.
    const float u = ((base.getMaxX() + win.width) / 2) * 0.8f / 3;
    std::vector<engine::MenuItem*> items;
    for (BoostTypes type : active) {
        // A type that already has a counter is skipped, so a boost listed twice does not get a
        // second button.
        if (m_counters.count(type)) continue;
        makeBoostButton(type, u, items);
    }
    // Fills the bar up to two places with disabled locks: one active boost gets one lock, none
    // gets two, and two or more get no lock.
    while (items.size() < 2) {
        engine::Sprite* lock = engine::Sprite::create("gamescreen_boosts_lock.png");
        auto* locked = engine::MenuItemSprite::create(lock, engine::Sprite::create("gamescreen_boosts_lock.png"), nullptr);
        locked->setScale(scaleToWidth(lock, u / 3));
        locked->setEnabled(false);
        items.push_back(locked);
    }
    m_boostMenu = engine::Menu::createWithArray(items);
    m_boostMenu->setPosition(engine::Vec2(0.f, 0.f));
    m_boostMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));
    addChild(m_boostMenu, 6);
    CreateInGameMenu(static_cast<float>(1.5 * D / 300), 0.f);
    // The counter of every boost with a lantern keeps its stored count, on this level's bar or not
    // (multicolour and death row); the scene owns them too.
    for (const BoostRow& row : BoostRows()) {
        if (row.slot != BoostSlot::None && !m_counters.count(row.type)) AddCounter(row.type);
    }
    SetTarget(nullptr, m_level);
    // Made last, because the engine is handed the record and the counters, which are complete only
    // now.
    m_mode = new ArcadeBubblesMode(this, this, m_level, m_counters);
    return m_mode;
}

// The base scene places the balls first; the level's own setup and the easing then work on a
// filled board, and the count and the physics step see the result of both.
void ArcadeLevelLayer::LoadBalls() {
    LevelLayer::LoadBalls();
    if (m_level) m_level->SetLevel(this);
    EaseLevels::getInstance()->MakeEasier(this, PlayedLevel());
    int count = 0;
    for (const auto& [row, columns] : m_boardIndex) {
        for (const auto& [col, ball] : columns) {
            // Cells without a ball and balls of ColorEmpty are left out of the count.
            if (ball && ball->GetColor() != ColorEmpty) ++count;
        }
    }
    engine::log(engine::LogLevel::Debug, "ArcadeLevelLayer", "total gift bubbles: %d", count);
    ArcadeLevelLayer::IsRandomGift(count);
    m_world->Step(50.f, 80, 500);
}

void ArcadeLevelLayer::setScene() {
    m_paused = false;
    LevelLayer::setScene();
    m_friendsLevel = -1;
    BuildMovesCounter();
    PlaceLanterns();
    BuildSwapButton();
    BuildStarBar();
    m_boostPurchasePopup = nullptr;
    m_exitPopup = nullptr;
    // The extra power-ups belong to entering the scene; StartPlay does not hand them out again.
    HandlePowerups(m_powerups);
    CreateGoalPopup();
    ReportLevelEntered();
    schedule(&ArcadeLevelLayer::updateTarget, 0.25f);
    CreatePostlevelPopup();
    resendCurrentAchieves();
}

// Runs once per setScene, whereas a restart in place calls ReportLevelStarted directly and so
// skips the tutorial event.
void ArcadeLevelLayer::ReportLevelEntered() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    engine::UserDefault::getInstance()->setFloatForKey("last_full_add_time", static_cast<float>(now));
    AdmobHelper::getInstance()->loadFullScreenAdPopup();

    const int level = PlayedLevel();
    ReportLevelStarted(level);
    FBUserDefault* user = FBUserDefault::getInstance();
    // The event needs three things together: level 1, a stored star value of -1 at index 0, and no
    // earlier sending. The flag is stored after the event, so replaying or re-entering level 1
    // does not send it twice.
    if (level == 1 && user->getLevelStars(0) == -1 && !user->getBoolForKey("Tutorial_begin_sended", false)) {
        engine::RefPtr<engine::Dictionary> none = engine::Dictionary::create();
        Analytics::getInstance()->FirebaseEvent("Tutorial_begin", none.get());
        user->setBoolForKey("Tutorial_begin_sended", true);
    }
}

void ArcadeLevelLayer::ReportLevelStarted(int level) {
    char screen[32];
    std::snprintf(screen, sizeof screen, "Level %d", level);
    Analytics::getInstance()->trackScreen(screen);
    engine::RefPtr<engine::Dictionary> started = engine::Dictionary::create();
    started->setObject(JsonNumber::create(level), "Level_Number");
    Analytics::getInstance()->FirebaseEvent("Level_Started", started.get());
}

void ArcadeLevelLayer::onEnterTransitionDidFinish() {
    LevelLayer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->playBackgroundMusic(SharedFiles::getInstance()->GetLevelBackgroundMusic(), true);
    // The track is started even with music off and paused straight away, so it is loaded and
    // waiting rather than absent.
    if (!SharedMembers::getInstance()->GetIfMusic()) audio->pauseBackgroundMusic();
}

void ArcadeLevelLayer::DoSwap() {
    if (m_mode) m_mode->swap();
}

// False when there is no rules engine or when the engine refuses the swap.
bool ArcadeLevelLayer::SwapBubbles() { return m_mode && m_mode->swap(); }

void ArcadeLevelLayer::newGameButtonClicked(engine::Ref*) { StartPlay(PlayedLevel()); }

// Each step relies on the one before: the old engine goes before its record, the new board exists
// before StartRules fills it, and the balls are loaded before the board scrolls in.
void ArcadeLevelLayer::StartPlay(int level) {
    if (m_boardMoving) return;
    StopPlay();
    // The board and its rules engine go before the play whose record they point at.
    DropBoard(false);
    m_mode = nullptr;
    NewPlay(level);
    // The win's pause belongs to the play that ended: the new one takes its first tap.
    m_paused = false;
    RemakeBoard();
    ResetStarBar();
    SetTarget(nullptr, m_level);
    StartRules();
    // The clock follows the new level's limit, not the old one's.
    if (m_level && m_level->m_limitType == LimitTime) schedule(&ArcadeLevelLayer::levelTime, 1.f);
    ScrollBoardIn();
    PlaceStarMarkers();
    m_startLock = true;
    CreateGoalPopup();
    ReturnLanterns();
    ReportLevelStarted(PlayedLevel());
}

void ArcadeLevelLayer::StopPlay() {
    // Nothing of the old play may run on: its flights, pops, timers and waiters reach the engine,
    // the managers and the bubbles that go now.
    // An armed boost that was not fired goes back to its stock.
    if (m_mode) m_mode->RefundArmedBoost();
    StopPendingCallbacks(false);
    m_boostPictures.Clear();
    SettleInGameMenu();
    // Scheduled again, as in setScene, because the pending callbacks were just stopped.
    schedule(&ArcadeLevelLayer::updateTarget, 0.25f);
    // The cannon comes back as the regular one without drawing colours: the old board is going.
    ResetCannonBalls();
    EnableAllGameFeatures(true);
    PutLanternsOut();
    AdmobHelper::getInstance()->loadFullScreenAdPopup();
    // The new play starts from 0 without writing it over the stored stocks.
    m_resettingStocks = true;
    for (auto& [type, counter] : m_counters) counter->SetCount(0);
    m_resettingStocks = false;
}

void ArcadeLevelLayer::NewPlay(int level) {
    // m_level points into the play, so it is cleared before the play is destroyed. If the factory
    // has no record for the number, m_level stays null and the shared row count becomes 0.
    m_level = nullptr;
    m_play.reset();
    m_play = std::make_unique<ArcadeLevelPlay>(level, LevelsFactory::getInstance()->GetLevel(level));
    m_level = m_play->m_level.get();
    SharedMembers::getInstance()->m_levelRows = m_level ? m_level->m_rows : 0;
}

void ArcadeLevelLayer::StartRules() {
    m_mode = new ArcadeBubblesMode(this, this, m_level, m_counters);
    // Takes over the new engine's first reference without adding another.
    m_rulesEngine = engine::RefPtr<BaseBubblesMode>::adopt(m_mode);
    m_mode->SetIfTouched(true);
    // The rope manager keeps a plain pointer to the engine, which would still refer to the dropped
    // one after a restart.
    m_ropeManager->m_mode = m_mode;
    initColors();
    ScoreAdded(0, 0);
    ResetMovesCounter();
    LoadBalls();
    // Follows LoadBalls, since the engine can only prepare for bubbles that are on the board.
    m_mode->AfterBubblesLoaded();
}

void ArcadeLevelLayer::ScrollBoardIn() {
    // The board starts one visible height away from its place: for a height of 960 the offset is
    // -960.
    placeBoard(-engine::Director::getInstance()->getVisibleSize().height);
    BoardProtocol* board = this;
    m_nextBall->SetColor(board->GetNewColor());
    m_myBall->updateSprite();
    m_nextBall->updateSprite();

    m_mode->NewTurn();
    // Set again after NewTurn so that the engine stays locked during the scroll whatever the start
    // of the turn did; the callback below unlocks it.
    m_mode->SetIfTouched(true);
    // While this is set StartPlay returns at once, so a second Replay or Next cannot tear down a
    // board in motion.
    m_boardMoving = true;
    MoveBoard(SharedMembers::getInstance()->m_levelRows, [this] {
        const bool unlocked = false;
        m_mode->SetIfTouched(unlocked);
    });
    // Touches reach the scene again from here, but the engine's own lock holds until the board has
    // arrived.
    setTouchEnabled(true);
}
