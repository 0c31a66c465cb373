// The arcade rules' counters, goals, end of a level, turn cycle and matching.
#include "board/ArcadeBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/SharedFiles.h"
#include "board/ArcadeBubblesModeProtocol.h"
#include "board/Ball.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "codes/BoostTable.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"

namespace {
// The file of a boost shot's closing sound; null for none.
const char* SoundFile(BoostSound sound) {
    const SharedFiles* files = SharedFiles::getInstance();
    switch (sound) {
        case BoostSound::None: return nullptr;
        case BoostSound::CottonExplode: return files->GetCottonExplodeSound();
        case BoostSound::FireBall: return files->GetFireBallSound();
        case BoostSound::MulticolourExplode: return files->GetMulticolorExplodeSound();
        case BoostSound::Armageddon: return files->GetArmaggedonSound();
        case BoostSound::SuperBombExplode: return files->GetSuperBombExplodeSound();
    }
    // Reached only by a value outside the enumeration; it is treated as no sound.
    return nullptr;
}
}  // namespace

// The shot count is set directly from the level, not through SetCurrentMoves, so the scene gets no
// MovesChanged call during construction.
ArcadeBubblesMode::ArcadeBubblesMode(ArcadeBubblesModeProtocol* arcade, BaseBubblesModeProtocol* scene,
                                     LevelInitializer* level, std::map<BoostTypes, Boost*> boosts)
    : BaseBubblesMode(scene, level),
      m_currentMoves(level->m_shots),
      m_boosts(std::move(boosts)),
      m_arcadeProtocol(arcade) {}

// Drops the pointers only; the Boost objects belong to someone else.
ArcadeBubblesMode::~ArcadeBubblesMode() { m_boosts.clear(); }

// --- counters -------------------------------------------------------------------------------------

const int& ArcadeBubblesMode::GetCurrentTime() const { return m_currentTime; }
void ArcadeBubblesMode::SetCurrentTime(const int& seconds) {
    m_currentTime = seconds;
    m_arcadeProtocol->TimeChanged(seconds);
}
const int& ArcadeBubblesMode::GetCurrentMoves() const { return m_currentMoves; }
void ArcadeBubblesMode::SetCurrentMoves(const int& moves) {
    m_currentMoves = moves;
    m_arcadeProtocol->MovesChanged(moves);
}
const BoostTypes& ArcadeBubblesMode::GetCurrentBoost() const { return m_currentBoost; }
// Disarming also clears the fired mark and hides the cancel button, so a turn should end through
// this setter and not by writing the field. Arming leaves both alone.
void ArcadeBubblesMode::SetCurrentBoost(const BoostTypes& boost) {
    m_currentBoost = boost;
    if (boost == BoostNone) {
        m_boostFired = false;
        m_arcadeProtocol->HideCancelBoost();
    }
}
int ArcadeBubblesMode::PopScore() const { return m_level->GetScorePerPop(); }
int ArcadeBubblesMode::FallScore() const { return m_level->GetScorePerFall(); }

// --- goals and the end ----------------------------------------------------------------------------

int ArcadeBubblesMode::CheckWinLocal() {
    const int firstRows = CheckIfLowInitRows().first;
    bool met = false;
    switch (m_level->m_goalType) {
        // Two ways to win: the board is down to two colours or fewer, whatever the score, or the
        // target score is reached and the limit is used up. Reaching the target with 3 shots left
        // and four colours on the board therefore does not end the level yet.
        case GoalScore: {
            bool limitUsed = false;
            if (m_level->m_limitType == LimitShots) limitUsed = m_currentMoves <= 0;
            if (m_level->m_limitType == LimitTime) limitUsed = m_currentTime >= m_level->m_timeLimit;
            met = RemainingColors() <= 2 || (m_score >= m_level->GetReachScore() && limitUsed);
            break;
        }
        case GoalClear:
            met = firstRows == 0;
            break;
        case GoalIce:
            met = m_protocol->GetIcedBalls().empty();
            break;
        // The loaded and the next bubble are taken off the count, as they are not on the board.
        // With a count of 2 and both of them in the target colour, n drops to 0 and the goal is
        // met.
        case GoalColor: {
            const int target = m_level->m_targetColor;
            int n = m_protocol->GetTotalBubbles(target);
            if (m_protocol->GetMyBall()->GetColor() == target) --n;
            if (m_protocol->GetNextBall()->GetColor() == target) --n;
            met = n <= 0;
            break;
        }
        case GoalDolls:
            met = m_protocol->GetDollsBubbleManager()->getAllDolls() == 0;
            break;
        // An unlisted goal is never met, so such a level can end here only through its limit.
        default:
            break;
    }
    return met ? 0 : 2;
}

// The win is tested before the limit, so a last shot that meets the goal wins. With `act` false
// this answers the question without starting the win or reporting a loss. Once a win has begun it
// returns false, which keeps the win sequence from being started twice.
bool ArcadeBubblesMode::CheckGameEnd(bool act) {
    if (m_gameOver) return false;
    // The scene's grant of more shots or time clears the pending end, and with it the report.
    if (!m_endPending) m_lossReported = false;
    if (CheckWinLocal() == 0) {
        if (act) {
            // Set before OnWin, so that whatever the sequence triggers already sees the level as
            // over.
            m_gameOver = true;
            SetIfTouched(true);
            m_winByRules = true;
            OnWin(WinStepStart);
        }
        return true;
    }
    EOnGameEndReason reason;
    if (m_level->m_limitType == LimitShots) {
        if (m_currentMoves > 0) return false;
        reason = EOnGameEndOutOfShots;
    } else if (m_level->m_limitType == LimitTime) {
        if (m_currentTime < m_level->m_timeLimit) return false;
        reason = EOnGameEndOutOfTime;
    } else {
        // A level with neither limit cannot be lost here.
        return false;
    }
    if (act && !m_lossReported) {
        // Reported once: the pending end holds until the scene grants more or ends the level.
        m_lossReported = true;
        m_endPending = true;
        m_protocol->OnGameEnd(false, reason);
    }
    // Stays true on later calls while the limit is used up, even though the scene was told just
    // once.
    return true;
}

// --- the turn cycle -------------------------------------------------------------------------------

void ArcadeBubblesMode::OnBallPathAnimationFinished() {
    const BoostRow& row = ArmedRow();
    // Instant boosts cost no shot; any other shot, boosted or plain, costs one. It is taken off
    // first, so the code below sees the count after this shot.
    if (m_level->m_limitType == LimitShots && row.shot != BoostShot::Instant) SetCurrentMoves(m_currentMoves - 1);
    if (m_currentBoost == BoostNone) {
        // Fewer than three matched bubbles break the run. The streak call below starts with the
        // seventh popping shot in a row and repeats on each one after it until a miss.
        m_burstSeq = m_toRemove.size() < 3 ? 0 : m_burstSeq + 1;
        m_protocol->DrawBurstSequence(m_burstSeq);
        if (m_burstSeq > 6) m_arcadeProtocol->FireballStreak(m_currentMoves);
        BaseBubblesMode::OnBallPathAnimationFinished();
        return;
    }
    ResetMotionStreak();
    SwitchCannon("cannon_reg.png");
    if (const char* sound = SoundFile(row.sound)) PlaySound(sound);
    if (row.shot == BoostShot::PassThrough) {
        // Its bubbles went during the flight.
        if (Ball* copy = m_fireBall) {
            // The field is cleared at once and the delayed call works on its own copy of the
            // pointer, so a later shot can use the field in the meantime.
            m_fireBall = nullptr;
            // The copy goes back to the pool once its own burst has played out.
            const float d = static_cast<float>(Diameter());
            // The callback captures the protocol and the bubble, not the mode object itself.
            BaseBubblesModeProtocol* protocol = m_protocol;
            AfterDelay(0.25f, [protocol, copy, d] {
                copy->GetSprite()->stopAllActions();
                // Parks the sprite one diameter left of x = 0, out of view, before the bubble is
                // handed back.
                copy->GetSprite()->setPositionX(-d);
                protocol->ReleaseBallToFall(copy);
            });
        }
    } else {
        // RemoveBalls() walks m_toRemove from this index, so it must start at 0 for each shot.
        m_removeIndex = 0;
        RemoveBalls();
    }
    m_protocol->SetTargetVisibility(false);
}

// The steps depend on their order: the seed check and SetCurrentBall both read the armed boost,
// and SetNextBall disarms it at the end. Seeds spread only after a plain shot that matched fewer
// than three bubbles.
void ArcadeBubblesMode::NewTurn() {
    if (m_currentBoost == BoostNone && m_toRemove.size() < 3) SpreadSeeds();
    SetCurrentBall();
    m_protocol->GetMyBall()->GetSprite()->setVisible(true);
    SetNextBall();
}

void ArcadeBubblesMode::SetCurrentBall() {
    if (m_currentBoost == BoostNone) {
        BaseBubblesMode::SetCurrentBall();
        return;
    }
    // A boost shot did not use the loaded bubble, so both cannon bubbles stay. One whose colour
    // count has fallen to 0 is given a new colour, and its sprite is refreshed to match.
    for (Ball* ball : {m_protocol->GetNextBall(), m_protocol->GetMyBall()}) {
        if (m_protocol->GetTotalBubbles(ball->GetColor()) == 0) {
            ball->SetColor(m_protocol->GetNewColor());
            ball->updateSprite();
        }
    }
    m_protocol->GetBoostBall()->GetSprite()->runAction(engine::Hide::create());
}

void ArcadeBubblesMode::SetNextBall() {
    // The queue moves on only after a plain shot; the disarming that follows happens in both
    // cases.
    if (m_currentBoost == BoostNone) BaseBubblesMode::SetNextBall();
    SetCurrentBoost(BoostNone);
}

void ArcadeBubblesMode::OnBallPathAnimationFinishedDelayed(Ball* landed) {
    // Disarmed before the base runs, so the overrides it may call find the plain shot's row.
    SetCurrentBoost(BoostNone);
    BaseBubblesMode::OnBallPathAnimationFinishedDelayed(landed);
}

void ArcadeBubblesMode::ChargeLanternsForTest(const SLanternCharge& charge) {
    m_burstSeq = charge.burstSeq;
    m_lastFallCount = charge.lastFallCount;
    m_popTotal = charge.popTotal;
    m_fallTotal = charge.fallTotal;
}

void ArcadeBubblesMode::OnCurrent1BallEnds() {
    // The touched flag is cleared only while play goes on; after a win, or with an end pending, it
    // keeps its value.
    if (!m_gameOver && !m_endPending) SetIfTouched(false);
}

// --- matching and removal -------------------------------------------------------------------------

int ArcadeBubblesMode::RemoveCalc(int row, int col, int color, bool first, bool force) {
    // The armed boost's table row decides what is collected; with no boost armed, the plain row
    // applies. The three boost cases append to m_toRemove and return 1 whatever they found.
    switch (ArmedRow().take) {
        case BoostTake::Blast:
            for (Ball* b : InnerRemoveCalc(row, col, 2)) m_toRemove.push_back(b);
            return 1;
        case BoostTake::Row:
            for (Ball* b : InnerRemoveCalcDeathRow(row, col, 1)) m_toRemove.push_back(b);
            return 1;
        case BoostTake::ColourGroups: {
            // Every group of two or more of one plain colour touching the landing cell goes with it.
            Ball* landing = m_protocol->GetBubbleAtIndex(row, col, false);
            if (landing) m_toRemove.push_back(landing);
            for (int k = 1; k <= 6; ++k) {
                const size_t before = m_toRemove.size();
                BaseBubblesMode::RemoveCalc(row, col, k, true, true);
                // Undoes a colour that added a single entry. Starting from 1 entry, a colour that
                // adds three leaves 4 and is kept, while one that adds a single entry makes 2 and
                // is cut back to 1.
                if (m_toRemove.size() == before + 1) m_toRemove.pop_back();
            }
            return 1;
        }
        case BoostTake::Match:
            break;
    }
    (void)force;
    // The caller's `force` is not passed on: an ordinary match always runs with it off.
    return BaseBubblesMode::RemoveCalc(row, col, color, first, false);
}

std::string ArcadeBubblesMode::RemoveBalls() {
    // A boost shot that matched nothing (a black hole took it) still ends its turn.
    if (m_toRemove.empty() || m_removeIndex >= static_cast<int>(m_toRemove.size())) {
        // Also the normal way out of one-by-one removal: the call that finds the index past the
        // last bubble ends the turn.
        OnExplodeLastBallRemovedEnd(nullptr);
        return std::string();
    }
    switch (ArmedRow().removal) {
        case BoostRemoval::OneByOne:
            // One bubble per call, with the index left on the next one for the following call.
            RemoveBalls(false, false);
            ++m_removeIndex;
            break;
        case BoostRemoval::AllOneFigure: {
            // Looked up before the loop, while the bubble is still in its cell, because the total
            // is shown on it afterwards. A score going from 1200 to 1350 shows a single 150.
            Ball* landed = m_protocol->GetBubbleAtIndex(m_shotRow, m_shotCol, false);
            const int before = m_score;
            for (; m_removeIndex < static_cast<int>(m_toRemove.size()); ++m_removeIndex) RemoveBalls(true, true);
            if (m_score > before && landed) landed->runScoreAnimation(m_score - before);
            break;
        }
        case BoostRemoval::AllEachFigure:
            for (; m_removeIndex < static_cast<int>(m_toRemove.size()); ++m_removeIndex) RemoveBalls(true, false);
            break;
        case BoostRemoval::Combo: {
            m_mineSoundPlayed = false;
            std::set<std::string> sounds;
            // The size is read again on each pass, so bubbles appended during the loop are removed
            // in the same run.
            for (; m_removeIndex < static_cast<int>(m_toRemove.size()); ++m_removeIndex) {
                CheckForAdditionalCombos();
                const std::string sound = RemoveBalls(true, true);
                if (!sound.empty()) sounds.insert(sound);
            }
            m_mineSoundPlayed = false;
            // The set drops repeated names and a single sound is played, the first in alphabetical
            // order, instead of one for each bubble.
            if (!sounds.empty()) PlaySound(sounds.begin()->c_str());
            break;
        }
    }
    return std::string();
}

// Deliberately empty: it replaces the base's reaction to a single removed bubble with nothing.
void ArcadeBubblesMode::OnExplode1BallRemoved() {}

engine::FiniteTimeAction* ArcadeBubblesMode::GetFirstExplodeAnim(Ball* ball, const engine::Color3B& color) {
    // Rows marked as burning swap in the burning animation for the first part of the burst; the
    // second part is the base's for all shots.
    if (ArmedRow().burns) return GetBurningExplodeAnimation(ball);
    return BaseBubblesMode::GetFirstExplodeAnim(ball, color);
}

engine::FiniteTimeAction* ArcadeBubblesMode::GetSecondExplodeAnim() { return BaseBubblesMode::GetSecondExplodeAnim(); }

