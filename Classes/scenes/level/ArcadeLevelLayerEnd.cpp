// The end of a level in the arcade scene: the outcome, the failure and win banners, the result popup
// with the saved results, replay and next level, the starter-pack offer between them, and the way
// back to the map.
#include "scenes/level/ArcadeLevelLayer.h"

#include <algorithm>

#include "board/ArcadeBubblesMode.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "engine/AudioEngine.h"
#include "engine/Bool.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Dictionary.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/String.h"
#include "engine/Texture2D.h"
#include "engine/TransitionMoveInR.h"
#include "engine/UserDefault.h"
#include "levels/EaseLevels.h"
#include "levels/LevelsFactory.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/LevelResults.h"
#include "scenes/level/RatingPopup.h"
#include "scenes/level/StarterPackOffer.h"
#include "services/AdmobHelper.h"
#include "services/Analytics.h"
#include "services/JsonNumber.h"
#include "services/RazuzezEvuder.h"
#include "services/Wallet.h"
#include "ui/ErrorPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

// Each call is recorded in m_gameEnds, but only the first decides the outcome: once m_outcome has
// left None, later calls return at once. A counted win asks for the result directly; a loss
// reaches it through the failure banner or the offer.
void ArcadeLevelLayer::OnGameEnd(bool won, EOnGameEndReason reason) {
    m_play->m_gameEnds.emplace_back(won, reason);
    if (m_play->m_outcome != EOutcome::None) return;
    // A win counts only once the score has reached the first star.
    const bool counted = won && m_level && m_hudScore >= m_level->GetStar1Score();
    // With 1000 points needed for the first star, a call with won true and 900 points in
    // m_hudScore comes out as Lost and takes the loss path below, with the reason it was given.
    m_play->m_outcome = counted ? EOutcome::Won : EOutcome::Lost;
    m_play->m_levelWon = counted;
    const char* category = counted ? "Won" : "Lost";
    Analytics::getInstance()->trackEvent(category, "Stats", "Moves", m_movesLeft);
    Analytics::getInstance()->trackEvent(category, "Stats", "Score", m_mode ? m_mode->GetScore() : 0);
    if (counted) {
        // No banner has to finish here, because OnGameOverAnimEnd waits for one only when the
        // outcome is Lost.
        OnGameOverAnimEnd();
        return;
    }
    ClosedOpenedPopups();
    // The reason is kept past this call because GameEnded and PopupClosed pass it on much later,
    // when the player leaves the result.
    m_play->m_endReason = reason;
    // A plain loss has no offer; every other loss first offers more shots, and declining them
    // leads to PurchaseEndPopupClosed.
    if (reason == EOnGameEndLost) {
        ShowLevelFailed(reason);
    } else {
        ShowPurchaseEndPopup(reason);
    }
}

// The failure sequence runs on the banner: half a second of rest, then the slide, then the result
// request 2.5 seconds after the start, and last the banner's own removal.
void ArcadeLevelLayer::ShowLevelFailed(EOnGameEndReason) {
    // The rules engine may have ended the game already, and the check keeps GameIsOver from being
    // called again in that case.
    if (m_mode && !m_mode->IsGameOver()) m_mode->GameIsOver();
    // The menu's close gives play back, so it goes before the pause.
    CloseInGameMenu();
    m_paused = true;
    m_inGameMenu.SetButtonEnabled(false);
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    setTouchEnabled(false);
    const engine::Size win = window();
    engine::Sprite* banner = engine::Sprite::create("out_of_popup.png");
    const float width = banner->getContentSize().width;
    // The banner is fitted to three quarters of the window: a 480-point picture in a 640-point
    // window gets 0.75 * 640 / 480 = 1. A picture without width keeps its scale, since the
    // division needs a width above zero.
    if (width > 0.f) banner->setScale(0.75f * win.width / width);
    // The start lies a full picture height below the bottom edge, so the banner comes in from
    // outside the window.
    banner->setPosition(engine::Vec2(win.width / 2, -banner->getContentSize().height));
    addChild(banner, 100);
    // Every goal's banner slides in, and the clock's pause ends with it.
    banner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this, banner, win] {
             // The move is a separate action beside the sequence, so its half second falls inside
             // the two-second delay and leaves the banner about 1.5 seconds at rest in the middle.
             banner->runAction(engine::MoveTo::create(0.5f, engine::Vec2(win.width / 2, win.height / 2)));
             m_paused = false;
         }),
         engine::DelayTime::create(2.f), engine::CallFunc::create([this] {
             // This has to be set before the call, because OnGameOverAnimEnd turns back a lost
             // level whose banner is not done, and the result would not open.
             m_play->m_failureBannerDone = true;
             OnGameOverAnimEnd();
         }),
         engine::RemoveSelf::create()}));
}

// The banner fades in over half a second, stays for three and removes itself. The result is not
// requested from here, so nothing in this sequence has to finish before it opens.
void ArcadeLevelLayer::RunWinAnimations() {
    const engine::Size win = window();
    engine::Sprite* banner = engine::Sprite::create("popped_popup.png");
    const float width = banner->getContentSize().width;
    if (width > 0.f) banner->setScale(0.75f * win.width / width);
    banner->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    banner->setOpacity(0);
    addChild(banner, 100);
    banner->runAction(engine::Sequence::create(
        {engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(3.f), engine::RemoveSelf::create()}));
    // Nothing the player opened stays over the win; closing the menu gives play back, so the pause
    // comes after.
    ClosedOpenedPopups();
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    m_paused = true;
}

void ArcadeLevelLayer::OnGameOverAnimEnd() {
    // The rules engine's game-over shake ends here too, before the failure banner: the result
    // follows the banner, once.
    if (m_play->m_outcome == EOutcome::None || m_play->m_resultRequested) return;
    if (m_play->m_outcome == EOutcome::Lost && !m_play->m_failureBannerDone) return;
    // The flag goes up before the ad is asked for, so another call while the ad is showing cannot
    // request a second result.
    m_play->m_resultRequested = true;
    // The ad may close after this layer is gone. The callback therefore tests the weak token first
    // and touches the layer only when it still locks.
    std::weak_ptr<bool> alive = m_alive;
    AdmobHelper::getInstance()->showFullScreenAdPopup([this, alive] {
        if (alive.lock()) openGameEndPopup();
    });
}

void ArcadeLevelLayer::openGameEndPopup() {
    const int level = PlayedLevel();
    if (!m_play->m_levelWon || !RatingPopup::IsDue(level) || m_ratingPopup) {
        gameEndPopup();
        return;
    }
    // The win is kept before the prompt asks anything: a player who leaves the game there (or
    // whose phone ends it) keeps it.
    SaveWonResult();
    CreateRating([this] { gameEndPopup(); });
    if (!m_ratingPopup) {
        gameEndPopup();
        return;
    }
    ShowRating();
    engine::UserDefault::getInstance()->flush();
}

void ArcadeLevelLayer::SaveWonResult() {
    if (!m_play->m_levelWon || m_play->m_resultSaved || !m_mode || !m_level) return;
    m_play->m_resultSaved = true;
    const int level = PlayedLevel();
    const int score = m_mode->GetScore();
    // What is kept is never fewer stars than the popup is about to show.
    m_play->m_earnedStars = std::max(m_play->m_earnedStars, LevelResults::StarsFor(score, *m_level));
    // The bar above the popup shows the same stars (a last score that crossed two thresholds at
    // once lit only the first of them).
    ShowEarnedStarMarkers(m_play->m_earnedStars);
    bool first = false;
    if (LevelResults::SaveWin(level - 1, score, m_play->m_earnedStars, &first) && first) {
        Analytics* analytics = Analytics::getInstance();
        engine::RefPtr<engine::Dictionary> up = engine::Dictionary::create();
        up->setObject(engine::String::create("a"), "character");
        up->setObject(JsonNumber::create(level - 1), "level");
        analytics->FirebaseEvent("Level_up", up.get());
        if (level == 5) analytics->FirebaseEvent("tutorial_complete", engine::Dictionary::create());
    }
}

void ArcadeLevelLayer::CreateRating(const std::function<void()>& continuation) {
    // An existing popup is kept along with the continuation it was created with; the new
    // continuation is then dropped.
    if (!m_ratingPopup) m_ratingPopup = RatingPopup::Create(this, continuation, &m_ratingPopup);
}

void ArcadeLevelLayer::ShowRating() {
    if (m_ratingPopup) m_ratingPopup->Open();
}

void ArcadeLevelLayer::checkAchieves() { LevelResults::ReportWin(PlayedLevel()); }

void ArcadeLevelLayer::resendCurrentAchieves() { LevelResults::ResendAchievements(); }

// Asked of the level table: no record is made, so the question draws nothing from the colours'
// random sequence, which belongs to the plays.
bool ArcadeLevelLayer::HasLevelAfter(int level) { return LevelsFactory::getInstance()->HasLevel(level + 1); }

void ArcadeLevelLayer::CreatePostlevelPopup() {
    // Textures loaded while the popup is built get 32 bits per pixel by default. The 16-bit
    // default is restored at the end of the method, so later textures take half the memory again.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    LevelResultPopup::SHandlers handlers;
    handlers.replay = [this] { ReplayAfterPopupClosed(); };
    handlers.next = [this] { NextAfterPopupClosed(); };
    handlers.closed = [this] { PopupClosed(); };
    handlers.secondaryOpened = [this] { SecondaryAfterLevelPopUpOpened(); };
    handlers.secondaryClosed = [this] { SecondaryAfterLevelPopUpClosed(); };
    m_resultPopup = LevelResultPopup::Create(this, handlers);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
}

void ArcadeLevelLayer::gameEndPopup() {
    if (!m_resultPopup || !m_mode || !m_level) return;
    const int level = PlayedLevel();
    const int score = m_mode->GetScore();
    LevelResultPopup::SResult result;
    result.level = level;
    result.score = score;
    result.star1 = m_level->GetStar1Score();
    result.star2 = m_level->GetStar2Score();
    result.star3 = m_level->GetStar3Score();
    result.won = m_play->m_levelWon;
    Analytics* analytics = Analytics::getInstance();
    engine::RefPtr<engine::Dictionary> event = engine::Dictionary::create();
    event->setObject(JsonNumber::create(level), "Level_Number");
    if (m_play->m_levelWon) {
        const int stars = LevelResults::StarsFor(score, *m_level);
        SaveWonResult();
        checkAchieves();
        analytics->trackEvent("Won", "Stats", "Stars", stars);
        event->setObject(engine::Bool::create(true), "Win");
        event->setObject(JsonNumber::create(score), "Level_Score");
        event->setObject(JsonNumber::create(stars), "Stars_Number");
        analytics->FirebaseEvent("Level_Completed", event.get());
        if (LevelResults::PayCoinLevel(level)) result.coins = LevelResults::kCoinLevelCoins;
        // After the last level there is no next one to play.
        result.nextShown = HasLevelAfter(level);
    } else {
        analytics->FirebaseEvent("Level_Failed", event.get());
        result.nextShown = level <= LevelsFactory::getInstance()->GetGreatestLevel();
    }
    if ((m_level->m_goalType == GoalColor || m_level->m_goalType == GoalDolls) && m_dollsManager) {
        result.dollsSaved = m_level->m_targetCount - m_dollsManager->getAllDolls();
    }
    m_resultPopup->Show(result);
    sendAnalytics(m_play->m_levelWon, -1);
}

void ArcadeLevelLayer::ReplayAfterPopupClosed() {
    StarterPackClicked([this] { newGameButtonClicked(nullptr); });
}

void ArcadeLevelLayer::NextAfterPopupClosed() {
    StarterPackClicked([this] {
        const int level = PlayedLevel();
        // Past the last level there is nothing to play: the map instead.
        if (!HasLevelAfter(level)) {
            PopupClosed();
            return;
        }
        // The map's choice follows, so that the map opens where the player has got to.
        LevelsFactory::getInstance()->SetCurrentLevel(level + 1);
        StartPlay(level + 1);
    });
}

// The continuation runs at once when an offer is already up, when CountResult says none is due, or
// when none could be created; otherwise it runs as the offer closes. An offer already up also
// means this result is not counted.
void ArcadeLevelLayer::StarterPackClicked(const std::function<void()>& continuation) {
    if (m_starterPackPopup || !StarterPackOffer::CountResult(m_play->m_levelWon)) {
        continuation();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // The bar leaves as the offer closes. The next play starts first: its start stops the scene's
    // actions, and would stop the bar's slide half way.
    auto closed = [this, alive, continuation] {
        continuation();
        // The continuation may start a new play or leave the scene, so the token is tested after
        // it and not before.
        if (alive.lock()) MoveCoinsBar(false);
    };
    auto* offer = StarterPackOffer::Create(
        this, closed, &m_starterPackPopup, [this, alive] {
            // The error popup hangs on the layer's parent, and without a parent it is not shown.
            // Once it closes, the player goes to the map if the layer still exists.
            engine::Node* parent = getParent();
            if (!parent) return;
            ErrorPopup* error = ErrorPopup::Create(parent, "Purchase Error", "Please try again later",
                                                   [this, alive] {
                                                       if (alive.lock()) PopupClosed();
                                                   },
                                                   false, true);
            if (error) error->Open();
        });
    if (!offer) {
        continuation();
        return;
    }
    m_starterPackPopup = offer;
    offer->Show();
    CreateCoinsBar();
    // The balance is written before the bar slides in, so the player does not see an old number on
    // the way.
    if (m_coinsLabel) m_coinsLabel->setString(std::to_string(Wallet::getInstance()->GetCoinsCount()));
    MoveCoinsBar(true);
}

void ArcadeLevelLayer::SecondaryAfterLevelPopUpOpened() {
    if (m_resultPopup) m_resultPopup->StepAsideForSecondary(true);
}

void ArcadeLevelLayer::SecondaryAfterLevelPopUpClosed() {
    if (m_resultPopup) m_resultPopup->StepAsideForSecondary(false);
    // The result popup has the keys back; the scene must not answer them under it.
    setKeyboardEnabled(false);
}

void ArcadeLevelLayer::PopupClosed() {
    // The result popup, the purchase error and the missing next level can all end here; only the
    // first call leaves, so a single change to the map is started.
    if (m_leaving) return;
    m_leaving = true;
    RazuzezEvuder::getInstance()->SetRunningSceneEnabled(true);
    ChangeToLevelsMap(m_play->m_levelWon, m_play->m_endReason);
}

std::string ArcadeLevelLayer::GoalDescription(int goalType, int score, int targetColor) {
    switch (goalType) {
        case GoalScore: return std::to_string(score);
        case GoalClear: return "Clear Screen";
        case GoalIce: return "Clear Ice";
        case GoalColor: return "Clear Color " + std::to_string(targetColor);
        case GoalDolls: return "Save babies";
        default: return std::string();
    }
}

void ArcadeLevelLayer::GameEnded(engine::Ref*) {
    if (m_level && m_mode) {
        const std::string goal = GoalDescription(m_level->m_goalType, m_mode->GetScore(), m_level->m_targetColor);
        engine::log(engine::LogLevel::Debug, "ArcadeLevelLayer", "game ended: %s", goal.c_str());
    }
    const int level = PlayedLevel();
    if (m_play->m_levelWon) {
        EaseLevels::getInstance()->OnWinLevel(level);
    } else {
        EaseLevels::getInstance()->OnLoseLevel(level, m_play->m_endReason);
    }
}

void ArcadeLevelLayer::ChangeToLevelsMap(bool won, EOnGameEndReason reason) {
    // The wait is an action of this layer, so stopping the layer's actions within the 0.6 seconds
    // would also cancel the change of scene. Outcome and reason are captured by value and do not
    // follow later changes.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), engine::CallFunc::create([this, won, reason] { GoToLevelsMap(won, reason); })}));
}

void ArcadeLevelLayer::GoToLevelsMap(bool won, EOnGameEndReason reason) {
    engine::AudioEngine::getInstance()->stopAllEffects();
    m_play->m_levelWon = won;
    m_play->m_endReason = reason;
    if (won && m_mode && m_level) {
        const int index = PlayedLevel() - 1;
        const int score = m_mode->GetScore();
        if (index >= 0) LevelResults::SaveWin(index, score, std::max(m_play->m_earnedStars, LevelResults::StarsFor(score, *m_level)));
    }
    ShowLevelsMap();
}

void ArcadeLevelLayer::ShowLevelsMap() {
    engine::RefPtr<engine::Scene> map(NewMapScene());
    if (map) engine::Director::getInstance()->replaceScene(engine::TransitionMoveInR::create(0.3f, map.get()));
}
