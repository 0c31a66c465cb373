// The arcade scene's heads-up display during play: the shots or seconds counter, the star bar with
// its markers and the score, the level clock, the goal counter, the turn messages, and the touch gate.
#include "scenes/level/ArcadeLevelLayer.h"

#include <algorithm>

#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "board/RandomLevelInitializer.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/ProgressTo.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"
#include "scenes/level/LevelResults.h"
#include "scenes/level/TurnMessage.h"
#include "ui/BasePopUp.h"
#include "ui/TouchRefusals.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

// The shots or seconds counter sits on the wooden platform, at this point of the platform's picture
// (scaled with it), in a character map of digits this size, drawn this many ball diameters high on a
// backdrop this many wide.
constexpr float kCounterOnPlatformX = 76.f;
constexpr float kCounterOnPlatformY = 75.f;
constexpr const char* kCounterFont = "moves_fonttt.png";
constexpr int kCounterDigitWidth = 42;
constexpr int kCounterDigitHeight = 70;
constexpr double kCounterHeight = 0.7;
constexpr double kCounterBackdropWidth = 1.3;

// The star bar's z order; the score beside it, this many ball diameters high, after a gap of this
// many of the bar picture's points.
constexpr int kStarBarZ = 2;
constexpr double kScoreHeight = 0.65;
constexpr float kScoreGap = 20.f;

}  // namespace

// Builds the counter only for a level with a shots or time limit. With no level or LimitNone,
// m_movesLabel stays null, and that null is what makes MovesChanged, TimeChanged and
// ResetMovesCounter do nothing. m_cannonBase is read unchecked, so the platform and its scale must
// be set first.
void ArcadeLevelLayer::BuildMovesCounter() {
    m_movesLabel = nullptr;
    if (!m_level || m_level->m_limitType == LimitNone) return;
    const double D = diameter();
    const double k = m_cannonBaseScale;
    const engine::Vec2 P = m_cannonBase->getPosition();
    m_movesLabel = engine::LabelAtlas::create("00", kCounterFont, kCounterDigitWidth, kCounterDigitHeight, '0');
    m_movesLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (m_level->m_limitType == LimitShots) {
        // Going through MovesChanged sets m_movesLeft together with the text. It returns at once
        // without a label, so the label has to be created before this call.
        MovesChanged(m_level->m_shots);
    } else {
        m_movesLabel->setString(std::to_string(m_level->m_timeLimit));
        // A time level starts paused, and levelTime drops its ticks until something lifts the
        // pause. A tap can do so: touchRefusal refuses it as "paused", and onTouchesEnded then
        // clears m_paused if no popup is open.
        m_paused = true;
        schedule(&ArcadeLevelLayer::levelTime, 1.f);
    }
    m_movesLabel->setPosition(engine::Vec2(static_cast<float>(P.x + kCounterOnPlatformX * k),
                                           static_cast<float>(P.y + kCounterOnPlatformY * k)));
    // The digit cell is 70 high, so the scale is 0.7 * D / 70: a ball diameter of 60 gives 0.6 and
    // digits 42 high.
    m_movesLabel->setScale(static_cast<float>(kCounterHeight * D / kCounterDigitHeight));
    engine::Sprite* backdrop = engine::Sprite::create("c_middle_Part.png");
    backdrop->setScale(scaleToWidth(backdrop, kCounterBackdropWidth * D));
    backdrop->setPosition(m_movesLabel->getPosition());
    // Both nodes share z order 3, so the backdrop is added first to lie under the digits.
    addChild(backdrop, 3);
    addChild(m_movesLabel, 3);
}

// The score label is placed from the bar's right edge, scale and height, so the bar has to be
// created before the label is laid out.
void ArcadeLevelLayer::BuildStarBar() {
    m_stars.Create(this, kStarBarZ, {kStar1OverlayTag, kStar2OverlayTag, kStar3OverlayTag});
    PlaceStarMarkers();
    m_scoreLabel->setScale(scaleToHeight(m_scoreLabel, kScoreHeight * diameter()));
    // Anchored at its left edge, the label grows to the right as the score gains digits, and the
    // gap to the bar stays the same. The gap scales with the bar: at a bar scale of 0.5, the 20
    // picture points become 10.
    m_scoreLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    m_scoreLabel->setPosition(
        engine::Vec2(m_stars.GetPictureRight() + kScoreGap * m_stars.GetScale(), m_stars.GetPosition().y));
}

engine::Sprite* ArcadeLevelLayer::GetStarMarker(int star) const { return m_stars.GetMarker(star); }

void ArcadeLevelLayer::ResetStarBar() { m_stars.Reset(); }

// The label exists only on a limited level, so a level that is not timed here is a shots level.
void ArcadeLevelLayer::ResetMovesCounter() {
    if (!m_movesLabel || !m_level) return;
    // A time level shows its seconds and waits, as at its first start.
    const bool timed = m_level->m_limitType == LimitTime;
    m_movesLabel->setString(std::to_string(timed ? m_level->m_timeLimit : m_level->m_shots));
    if (timed) m_paused = true;
}

void ArcadeLevelLayer::PlaceStarMarkers() { m_stars.PlaceMarkers(m_level); }

// `total` already includes `added`, so the score before this call is total - added. m_hudScore is
// stored ahead of the early return because OnGameEnd compares it with the first star's score to
// decide whether a win counts; a negative `added` updates it too, but awards no star and leaves
// the bar's fill alone.
void ArcadeLevelLayer::ScoreAdded(int added, int total) {
    LevelLayer::ScoreAdded(added, total);
    m_hudScore = total;
    if (added < 0 || !m_level) return;
    const int prev = total - added;
    const int star1 = m_level->GetStar1Score();
    const int star2 = m_level->GetStar2Score();
    const int star3 = m_level->GetStar3Score();
    // The first threshold crossed gives the next star; counted up from star 1, so thresholds out of
    // order (level 81's third below its first) never give star 3 before star 1.
    const int before = LevelResults::StarsFor(prev, star1, star2, star3);
    // One call awards at most one star. With thresholds 100, 200 and 300, going from 90 to 250
    // raises the count from 0 to 2, yet `star` is 1. The next addition starts from a count of 2,
    // so the skipped star is not awarded here; SaveWonResult raises m_earnedStars to the full
    // count after a win.
    const int star = LevelResults::StarsFor(total, star1, star2, star3) > before ? before + 1 : 0;
    const engine::Size win = window();
    const double D = diameter();
    if (star > 0) {
        m_play->m_earnedStars = star;
        if (SharedMembers::getInstance()->GetIfSound()) {
            engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetStarSound(star));
        }
        engine::Sprite* flying = engine::Sprite::create("star_bar_full.png");
        flying->setScale(0.f);
        flying->setOpacity(180);
        flying->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        addChild(flying, 6);
        const float big = scaleToWidth(flying, 6 * D);
        // Two sequences run side by side on the star. For 0.3 s it grows in the middle of the
        // window while the second sequence waits; over the next 0.3 s it shrinks to nothing while
        // moving to the end of the bar. The markers therefore light up at 0.6 s, although
        // m_earnedStars was set at once.
        flying->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.3f, big), engine::ScaleTo::create(0.3f, 0.f), engine::Hide::create()}));
        flying->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f),
                                                    engine::MoveTo::create(0.3f, m_stars.GetEnd()),
                                                    engine::CallFunc::create([this, star] { ShowEarnedStarMarkers(star); }),
                                                    engine::RemoveSelf::create()}));
        RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), m_stars.GetPosition(), false, 0);
    }
    m_stars.Fill(total, star3);
}

void ArcadeLevelLayer::ShowEarnedStarMarkers(int stars) { m_stars.ShowEarned(stars); }

void ArcadeLevelLayer::MovesChanged(int moves) {
    if (!m_movesLabel) return;
    m_movesLeft = moves;
    m_movesLabel->setString(std::to_string(moves));
}

// Turns elapsed seconds into seconds left: a limit of 60 with 45 elapsed shows 15. Past the limit
// m_timeLeft goes negative, but the label keeps the last value that was not below zero.
void ArcadeLevelLayer::TimeChanged(int elapsed) {
    if (!m_movesLabel || !m_level) return;
    m_timeLeft = m_level->m_timeLimit - elapsed;
    if (m_timeLeft >= 0) m_movesLabel->setString(std::to_string(m_timeLeft));
}

// Runs once a second, scheduled by BuildMovesCounter, and counts each tick as one second. A tick
// that falls in a pause is dropped and not made up later.
void ArcadeLevelLayer::levelTime(float) {
    if (m_paused || !m_mode || !m_level) return;
    if (!m_mode->IsGameOver()) {
        m_mode->SetCurrentTime(m_mode->GetCurrentTime() + 1);
        // The test is >= because the end is put off while GetIfTouched() holds: the clock runs on
        // past the limit, and each later tick asks again.
        if (m_mode->GetCurrentTime() >= m_level->m_timeLimit && !m_mode->GetIfTouched()) m_mode->CheckGameEnd(true);
    }
    // Fires on the tick that leaves exactly 10 seconds, which is second 50 of a 60-second level.
    // CreateMessageNode sets m_countdownShown, so the message is not made again if the time stands
    // still.
    if (!m_countdownShown && m_level->m_limitType == LimitTime && m_level->m_timeLimit - m_mode->GetCurrentTime() == 10) {
        CreateMessageNode("poptext_10seconds.png");
    }
}

// The target is the number of doll cells in the record. A null level or one of another type fails
// the cast and is left as it is.
void ArcadeLevelLayer::SetTarget(engine::Node*, LevelInitializer* level) {
    auto* record = dynamic_cast<RandomLevelInitializer*>(level);
    if (record) record->m_targetCount = static_cast<int>(record->m_dollCells.size());
}

void ArcadeLevelLayer::updateTarget(float) { UpdateTarget(); }

// Refreshes the goal freely during play, then once more after the game is over, so that the count
// reflects the final board. m_goalFinalRefresh stops further refreshes.
void ArcadeLevelLayer::UpdateTarget() {
    if (!m_level || !m_mode) return;
    if (!m_mode->IsGameOver()) {
        updateTargetInner();
    } else if (!m_play->m_goalFinalRefresh) {
        m_play->m_goalFinalRefresh = true;
        updateTargetInner();
    }
}

// Reads m_level unchecked, relying on the test in UpdateTarget. The value is the same subtraction
// that gameEndPopup reports as dollsSaved: a target of 8 with getAllDolls() at 3 gives 5.
void ArcadeLevelLayer::updateTargetInner() {
    if (m_level->m_goalType != GoalDolls || !m_dollsManager) return;
    const int left = m_level->m_targetCount - m_dollsManager->getAllDolls();
    if (left != m_dollsLeft) m_dollsLeft = left;
}

// The ten-seconds and five-shots messages share the m_countdownShown flag set here. The
// two-colours hint is not made through this method and keeps its own flag.
void ArcadeLevelLayer::CreateMessageNode(const std::string& image) {
    addChild(TurnMessage::Make(image).node, 10);
    m_countdownShown = true;
}

void ArcadeLevelLayer::TwoColorsHintDone() {
    for (engine::Node* hint : m_hintNodes) hint->setVisible(false);
}

void ArcadeLevelLayer::TurnEnded(Ball* landed) {
    LevelLayer::TurnEnded(landed);
    if (!m_level || !m_mode) return;
    // The two-colours hint needs hint nodes, which nothing makes.
    if (!m_hintNodes.empty() && m_level->m_goalType == GoalClear && !m_twoColorsShown && m_mode->RemainingColors() == 2) {
        addChild(TurnMessage::MakeTwoColors(m_hintNodes, m_hintTargets, [this] { TwoColorsHintDone(); }).node);
        m_twoColorsShown = true;
        return;
    }
    // The count must be exactly 5, and the flag keeps the message from returning if the count
    // comes to 5 a second time.
    if (!m_countdownShown && m_level->m_limitType == LimitShots && m_mode->GetCurrentMoves() == 5) {
        CreateMessageNode("5_shots_left.png");
    }
}

void ArcadeLevelLayer::DrawCombo(int count) {
    if (HasBombLantern()) return;
    LevelLayer::DrawCombo(count);
}

// Tests each axis separately against a square around the stored touch point, and the edge itself
// is still inside. With a threshold of 10, a move of (10, 10) is not beyond it, but (11, 0) is.
bool ArcadeLevelLayer::beyondThreshold(const engine::Vec2& at) const {
    const float t = static_cast<float>(SharedConstants::getInstance()->GetMinMovigPixels());
    const float dy = at.y - m_touchDownY;
    const float dx = at.x - m_touchDownX;
    return dy > t || dy < -t || dx > t || dx < -t;
}

// Returns the first reason that applies, so the order decides which one is counted when several
// hold. Null lets the touch through and also means that m_mode exists, which onTouchesMoved relies
// on when it reads m_mode unchecked.
const char* ArcadeLevelLayer::touchRefusal() const {
    if (m_inGameMenu.IsOpen() && !m_exitConfirmOpen) return "in-game menu open";
    if (BasePopUp::IsOpen(m_exitPopup)) return "quit prompt open";
    if (BasePopUp::IsOpen(m_boostPurchasePopup.get())) return "boost popup open";
    if (BasePopUp::IsOpen(m_outOfShotsPopup)) return "out-of-shots offer open";
    if (m_paused) return "paused";
    if (m_boardMoving) return "board moving";
    if (m_startLock) return "level start";
    if (!m_mode || m_mode->IsGameOver()) return "level over";
    return nullptr;
}

void ArcadeLevelLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    m_touchRefused = false;
    if (touches.empty()) return;
    const engine::Vec2 at = touches.front()->getLocation();
    // A stored point of (0, 0) stands for no point. While one is stored, a new touch close to it
    // keeps the old point; one beyond the threshold clears it and marks the touch as moved.
    if (m_touchDownX == 0.f && m_touchDownY == 0.f) {
        m_touchDownX = at.x;
        m_touchDownY = at.y;
    } else if (beyondThreshold(at)) {
        m_touchDownX = 0.f;
        m_touchDownY = 0.f;
        m_touchMoved = true;
    }
    // The decision is made once, at touch down. m_touchRefused carries it to the move and end
    // handlers, so a pause lifted in mid-touch does not let the rest of that touch reach the base
    // class.
    if (const char* reason = touchRefusal()) {
        TouchRefusals::Count("ArcadeLevelLayer", reason);
        m_touchRefused = true;
        return;
    }
    LevelLayer::onTouchesBegan(touches, event);
}

void ArcadeLevelLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (m_touchRefused || touches.empty()) return;
    // Small drifts are swallowed until one move passes the threshold; from then on moves go to the
    // base class without this test. With a threshold of 10, a drift of 4 points does nothing.
    if (!m_touchMoved) {
        if (!beyondThreshold(touches.front()->getLocation())) return;
        m_touchDownX = 0.f;
        m_touchDownY = 0.f;
        m_touchMoved = true;
    }
    // The game can end, or the shots offer open, while the finger is still down; the target is
    // then hidden and the move goes no further.
    if (BasePopUp::IsOpen(m_outOfShotsPopup) || m_mode->IsGameOver()) {
        SetTargetVisibility(false);
        return;
    }
    LevelLayer::onTouchesMoved(touches, event);
}

// Lifting a refused touch is also how the player resumes: it closes the open menu, unless the quit
// prompt is up, and can lift a pause that belongs to no popup. The touch itself never reaches the
// base class.
void ArcadeLevelLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (m_touchRefused) {
        if (m_inGameMenu.IsOpen() && !m_exitConfirmOpen) CloseInGameMenu();
        // The popup that paused play holds the pause until it closes.
        if (m_paused && !AnyScenePopupOpen()) {
            if (m_boostMenu) m_boostMenu->setEnabled(true);
            m_inGameMenu.SetButtonEnabled(true);
            m_paused = false;
        }
        SetTargetVisibility(false);
        return;
    }
    LevelLayer::onTouchesEnded(touches, event);
}

// Switches the boosts, the in-game menu button and the keys together. Each boost item is disabled
// as well as the menu that holds it, so both have to be enabled again before a boost responds.
void ArcadeLevelLayer::EnableAllGameFeatures(bool enable) {
    m_gameFeatures = enable;
    if (m_boostMenu) {
        for (engine::Node* child : m_boostMenu->getChildren()) {
            child->setVisible(enable);
            if (auto* item = dynamic_cast<engine::MenuItem*>(child)) item->setEnabled(enable);
        }
    }
    for (auto& [type, item] : m_boostItems) {
        if (item.meter) item.meter->setVisible(enable);
        // Arrows are only ever hidden here; enabling the features again does not bring them back.
        if (!enable && item.arrow) item.arrow->setVisible(false);
        if (item.shine) item.shine->setVisible(enable);
    }
    m_inGameMenu.ShowButton(enable);
    if (m_boostMenu) m_boostMenu->setEnabled(enable);
    setKeyboardEnabled(enable);
}
