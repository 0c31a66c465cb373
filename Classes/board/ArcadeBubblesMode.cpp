#include "board/ArcadeBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesModeProtocol.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BallRopeManager.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/Boost.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr float kPerPoint = 0.0012f;


const char* boostFrame(BoostTypes type) {
    switch (type) {
        case BoostBomb:
        case BoostSuperBomb:
            return "bomb.png";
        case BoostFireball:
            return "fireball.png";
        case BoostMulticolor:
            return "multicolor.png";
        case BoostDeathRow:
            return "hyper_ball.png";
        case BoostSniper:
            return "none.png";
        default:
            return nullptr;
    }
}
}  // namespace

ArcadeBubblesMode::ArcadeBubblesMode(ArcadeBubblesModeProtocol* arcade, BaseBubblesModeProtocol* scene,
                                     LevelInitializer* level, std::map<BoostTypes, Boost*> boosts)
    : BaseBubblesMode(scene, level),
      m_currentMoves(level->m_shots),
      m_boosts(std::move(boosts)),
      m_arcadeProtocol(arcade) {}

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
        default:
            break;
    }
    return met ? 0 : 2;
}

bool ArcadeBubblesMode::CheckGameEnd(bool act) {
    if (m_gameOver) return false;
    // The scene's grant of more shots or time clears the pending end, and with it the report.
    if (!m_endPending) m_lossReported = false;
    if (CheckWinLocal() == 0) {
        if (act) {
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
        return false;
    }
    if (act && !m_lossReported) {
        // Reported once: the pending end holds until the scene grants more or ends the level.
        m_lossReported = true;
        m_endPending = true;
        m_protocol->OnGameEnd(false, reason);
    }
    return true;
}

// --- the turn cycle -------------------------------------------------------------------------------

void ArcadeBubblesMode::OnBallPathAnimationFinished() {
    if (m_level->m_limitType == LimitShots && m_currentBoost != BoostArmageddon) SetCurrentMoves(m_currentMoves - 1);
    if (m_currentBoost == BoostNone) {
        m_burstSeq = m_toRemove.size() < 3 ? 0 : m_burstSeq + 1;
        m_protocol->DrawBurstSequence(m_burstSeq);
        if (m_burstSeq > 6) m_arcadeProtocol->FireballStreak(m_currentMoves);
        BaseBubblesMode::OnBallPathAnimationFinished();
        return;
    }
    ResetMotionStreak();
    SwitchCannon("cannon_reg.png");
    const SharedFiles* files = SharedFiles::getInstance();
    switch (m_currentBoost) {
        case BoostBomb:
        case BoostDeathRow:
            PlaySound(files->GetCottonExplodeSound());
            break;
        case BoostFireball:
            PlaySound(files->GetFireBallSound());
            break;
        case BoostMulticolor:
            PlaySound(files->GetMulticolorExplodeSound());
            break;
        case BoostArmageddon:
            PlaySound(files->GetArmaggedonSound());
            break;
        case BoostSuperBomb:
            PlaySound(files->GetSuperBombExplodeSound());
            break;
        default:
            break;
    }
    if (m_currentBoost == BoostFireball) {
        if (Ball* copy = m_fireBall) {
            m_fireBall = nullptr;
            // The copy goes back to the pool once its own burst has played out.
            const float d = static_cast<float>(Diameter());
            BaseBubblesModeProtocol* protocol = m_protocol;
            AfterDelay(0.25f, [protocol, copy, d] {
                copy->GetSprite()->stopAllActions();
                copy->GetSprite()->setPositionX(-d);
                protocol->ReleaseBallToFall(copy);
            });
        }
    } else {
        m_removeIndex = 0;
        RemoveBalls();
    }
    m_protocol->SetTargetVisibility(false);
}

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
    for (Ball* ball : {m_protocol->GetNextBall(), m_protocol->GetMyBall()}) {
        if (m_protocol->GetTotalBubbles(ball->GetColor()) == 0) {
            ball->SetColor(m_protocol->GetNewColor());
            ball->updateSprite();
        }
    }
    m_protocol->GetBoostBall()->GetSprite()->runAction(engine::Hide::create());
}

void ArcadeBubblesMode::SetNextBall() {
    if (m_currentBoost == BoostNone) BaseBubblesMode::SetNextBall();
    SetCurrentBoost(BoostNone);
}

void ArcadeBubblesMode::OnBallPathAnimationFinishedDelayed(Ball* landed) {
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
    if (!m_gameOver && !m_endPending) SetIfTouched(false);
}

// --- firing and boosts ----------------------------------------------------------------------------

void ArcadeBubblesMode::OnFingerUp(Ball* ball) {
    // A shot after the level has ended waits for the scene's decision (more shots, or the end).
    if (m_endPending) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    if (m_currentBoost != BoostNone && m_boostFired) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    switch (m_currentBoost) {
        case BoostNone:
            BaseBubblesMode::OnFingerUp(ball);
            break;
        case BoostFireball:
            m_arcadeProtocol->FireballReleased();
            FireBallFingerUp();
            break;
        case BoostSniper:
            if (m_sniperMoved) SharedMembers::getInstance()->m_touchPoint.y += static_cast<float>(1.5 * Diameter());
            SniperFingerUp();
            break;
        case BoostMulticolor:
            MultiColorFingerUp();
            break;
        case BoostDeathRow:
            DeathRowFingerUp();
            break;
        case BoostBomb:
        case BoostSuperBomb: {
            engine::Vec2 from = m_protocol->GetCottonPosition();
            if (from.x < 0 || from.y < 0) from = m_protocol->GetMyBall()->GetSprite()->getPosition();
            ArcadeBubblesModeProtocol* arcade = m_arcadeProtocol;
            ShootBoostBubble(from, m_protocol->GetMyBall()->GetColor(), [arcade](Ball* landed) { arcade->BombShotLanded(landed); });
            break;
        }
        default:
            m_protocol->SetTargetVisibility(false);
            break;
    }
}

void ArcadeBubblesMode::MultiColorFingerUp() { ShootBoostBubble(m_protocol->GetCannon()->getPosition(), ColorMulti); }

void ArcadeBubblesMode::DeathRowFingerUp() {
    ShootBoostBubble(m_protocol->GetCannon()->getPosition(), m_protocol->GetMyBall()->GetColor());
}

void ArcadeBubblesMode::ShootBoostBubble(const engine::Vec2& from, int color, const BallCallback& landed) {
    Ball* boost = m_protocol->GetBoostBall();
    boost->SetColor(color);
    const int fired = OnFingerUpInner(boost, static_cast<int>(from.x), static_cast<int>(from.y), {}, landed, false);
    if (fired == 1) {
        m_boostFired = true;
        m_protocol->HideCottonFromCannon();
        m_arcadeProtocol->HideCancelBoost();
    }
}

bool ArcadeBubblesMode::SetCommon(const BoostTypes& type, Boost* count, bool free, const std::string& cannonImage,
                                  const std::string& sightImage) {
    if (m_currentBoost != BoostNone || m_ifTouched || m_gameOver || (type == m_currentBoost && !free)) return false;
    // A type the level has no count for cannot be armed.
    if (!count) return false;
    // While the end is pending, nothing may be paid for.
    if (m_endPending && !free) return false;
    const int n = count->GetCount();
    if (!free) {
        if (n <= 0) return false;
        m_arcadeProtocol->BoostInventoryChanged("Decrease", 1, count->GetType(), "LevelUse");
        count->SetCount(n - 1);
    }
    SetCurrentBoost(type);
    m_boostPaid = !free;
    Ball* boost = m_protocol->GetBoostBall();
    if (const char* frame = boostFrame(type)) {
        if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            boost->GetSprite()->setSpriteFrame(f);
        }
    }
    SwitchCannon(cannonImage);
    m_protocol->SwitchEyesight(sightImage.empty() ? SharedFiles::getInstance()->GetTargetImage() : sightImage);
    m_arcadeProtocol->BoostArmed(type);
    return true;
}

bool ArcadeBubblesMode::Arm(BoostTypes type, bool free, const char* cannonImage) {
    auto it = m_boosts.find(type);
    return SetCommon(type, it == m_boosts.end() ? nullptr : it->second, free, cannonImage, "");
}

bool ArcadeBubblesMode::setBomb(bool free) { return Arm(BoostBomb, free, "cannon_bomb.png"); }
bool ArcadeBubblesMode::setSuperBomb(bool free) { return Arm(BoostSuperBomb, free, "cannon_bomb.png"); }
bool ArcadeBubblesMode::setFireBall(bool free) { return Arm(BoostFireball, free, "cannon_fireball.png"); }
bool ArcadeBubblesMode::setMulticolor(bool free) { return Arm(BoostMulticolor, free, "cannon_multicolor.png"); }
bool ArcadeBubblesMode::setDeathRow(bool free) { return Arm(BoostDeathRow, free, "cannon_multicolor.png"); }
bool ArcadeBubblesMode::setSniper(bool free) {
    auto it = m_boosts.find(BoostSniper);
    return SetCommon(BoostSniper, it == m_boosts.end() ? nullptr : it->second, free, "cannon_sniper.png",
                     SharedFiles::getInstance()->GetTargetSniperImage());
}

bool ArcadeBubblesMode::cancelActiveBoost() {
    // A fired boost is spent: refunding it while its shot still plays would give it twice.
    if (m_currentBoost == BoostNone || m_boostFired) return false;
    SwitchCannon("cannon_reg.png");
    const BoostTypes type = m_currentBoost;
    if (RefundArmedBoost()) m_arcadeProtocol->BoostInventoryChanged("Increase", 1, type, "LevelUseCancel");
    SetCurrentBoost(BoostNone);
    return true;
}

bool ArcadeBubblesMode::RefundArmedBoost() {
    if (m_currentBoost == BoostNone || m_boostFired) return false;
    // Only what was paid comes back: a boost armed free from a lantern would otherwise become one more.
    auto it = m_boosts.find(m_currentBoost);
    const bool refunded = m_boostPaid && it != m_boosts.end() && it->second;
    if (refunded) it->second->SetCount(it->second->GetCount() + 1);
    m_boostPaid = false;
    return refunded;
}

void ArcadeBubblesMode::pophalf() {}

void ArcadeBubblesMode::OnFingerDown() {
    if (m_currentBoost == BoostSniper) {
        m_sniperMoved = false;
        m_sniperDownPoint = SharedMembers::getInstance()->m_touchPoint;
    }
    BaseBubblesMode::OnFingerDown();
}

void ArcadeBubblesMode::OnFingerMove() {
    if (m_currentBoost == BoostSniper) {
        SharedMembers* shared = SharedMembers::getInstance();
        if (!m_sniperMoved && m_sniperDownPoint.distanceSquared(shared->m_touchPoint) > 100.f) m_sniperMoved = true;
        // The sniper aims one and a half bubbles above the finger, so that the finger hides nothing.
        if (m_sniperMoved) shared->m_touchPoint.y += static_cast<float>(1.5 * Diameter());
    }
    BaseBubblesMode::OnFingerMove();
}

void ArcadeBubblesMode::SniperFingerUp() {
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = Diameter();
    if (m_ifTouched || m_gameOver || !(shared->m_touchPoint.y < shared->m_boardTopY + d / 2)) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    SetIfTouched(true);
    BubblesNode* bubbles = m_protocol->GetBubblesNode();
    const BoardGeometry::Cell cell = BoardGeometry::NearestCell(bubbles->convertToNodeSpace(shared->m_touchPoint));
    Ball* b = m_protocol->GetBubbleAtIndex(cell.row, cell.col, false);
    if (!b || !IsMatchableColor(b->GetColor())) {
        SetIfTouched(false);
        m_protocol->SetTargetVisibility(false);
        return;
    }
    m_boostFired = true;
    const engine::Vec2 target = bubbles->convertToWorldSpace(b->GetSprite()->getPosition());
    if (engine::Sprite* sight = m_protocol->GetTarget()) sight->setPosition(target);
    TrackableSprite* boostSprite = m_protocol->GetBoostBall()->GetSprite();
    boostSprite->setVisible(false);
    boostSprite->stopAllActions();
    m_shieldedHit.clear();
    m_toRemove.clear();
    m_toRemove.push_back(b);
    // The soap bubble grows at the sniper figure and flies to the bubble. It goes to the layer that
    // holds the cannon's nodes: a sprite batch of another picture would refuse it, and the shot
    // would never arrive.
    engine::Node* host = boostSprite->getParent() ? boostSprite->getParent()->getParent() : nullptr;
    host = host ? host->getParent() : nullptr;
    if (!host) host = m_protocol->GetExplosionsNode();
    engine::Sprite* soap = engine::Sprite::create("bubbleSoap.png");
    soap->setPosition(m_arcadeProtocol->GetBubbleSoapSniperPosition());
    soap->setScale(0.f);
    host->addChild(soap);
    m_arcadeProtocol->SniperSoapStarted(soap);
    const float width = std::max(1.f, soap->getContentSize().width);
    ArcadeBubblesModeProtocol* arcade = m_arcadeProtocol;
    soap->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, static_cast<float>(1.5 * d / width)),
                                              engine::MoveTo::create(0.5f, target),
                                              engine::CallFunc::create([this] { OnBallPathAnimationFinished(); }),
                                              engine::CallFunc::create([arcade, soap] { arcade->SniperSoapArrived(soap); }),
                                              engine::RemoveSelf::create()}));
    m_arcadeProtocol->HideCancelBoost();
}

void ArcadeBubblesMode::SwitchCannon(const std::string& image) {
    if (m_currentBoost == BoostSniper) m_protocol->SwitchEyesight(SharedFiles::getInstance()->GetTargetImage());
    m_arcadeProtocol->HideCancelBoost();
    m_protocol->SwitchCannon(image, [this] { OnCurrentBallEnds(); });
}

void ArcadeBubblesMode::FireBallFingerUp() {
    if (m_ifTouched || m_gameOver || !BoardGeometry::WithinAim(m_protocol->GetCannonRotation())) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    m_protocol->BallFired();
    SetIfTouched(true);
    m_boostFired = true;
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = Diameter();
    BubblesNode* bubbles = m_protocol->GetBubblesNode();
    Ball* boost = m_protocol->GetBoostBall();
    TrackableSprite* boostSprite = boost->GetSprite();
    const engine::Vec2 start = BoardGeometry::ShotStart(bubbles, boostSprite, boostSprite->getPosition());
    std::vector<engine::Vec2> path{start};
    m_shieldedHit.clear();
    m_toRemove.clear();
    m_removeIndex = 0;
    // It burns every bubble it passes, so it takes the trace's steps but not its rest or bounces;
    // only a black hole stops it on the board.
    Ball* hole = nullptr;
    m_algorithm.PassThrough(m_protocol, m_protocol->GetCannonRotation(), start, [&](const engine::Vec2& point, Ball* b) {
        if (!b) return true;
        if (IsMatchableColor(b->GetColor()) && std::find(m_toRemove.begin(), m_toRemove.end(), b) == m_toRemove.end()) {
            m_toRemove.push_back(b);
            path.push_back(point);
        } else if (b->GetColor() == ColorAbsorber) {
            hole = b;
        }
        return !hole;
    });
    path.push_back(shared->m_pathPoint);

    boostSprite->setVisible(false);
    boostSprite->stopAllActions();
    std::vector<Ball*> copies;
    m_protocol->AllocBallsToFall(1, copies);
    Ball* f = copies.front();
    m_fireBall = f;
    f->setNone(true, true);
    TrackableSprite* fs = f->GetSprite();
    if (engine::SpriteFrame* frame = boostSprite->getSpriteFrame()) fs->setSpriteFrame(frame);
    fs->setPosition(start);
    fs->setVisible(true);
    f->SetColor(-1);
    m_toRemove.push_back(f);
    PlaySound(SharedFiles::getInstance()->GetDragonRoarSound());

    std::vector<engine::FiniteTimeAction*> flight;
    engine::Vec2 from = start;
    for (size_t i = 0; i < path.size(); ++i) {
        const float duration = static_cast<float>(static_cast<double>(kPerPoint) / (d / 24) * from.distance(path[i]));
        flight.push_back(engine::MoveTo::create(duration, path[i]));
        from = path[i];
        if (i == 0) continue;
        if (i + 1 == path.size() && hole) {
            const float scale = fs->getScale();
            flight.push_back(engine::Spawn::create(
                {engine::MoveTo::create(0.2f, hole->GetSprite()->getPosition()), engine::ScaleTo::create(0.2f, 0.f)}));
            flight.push_back(engine::CallFunc::create([this] { RemoveBalls(); }));
            flight.push_back(engine::CallFunc::create([fs, scale] { fs->setScale(scale); }));
        } else {
            flight.push_back(engine::CallFunc::create([this] { RemoveBalls(); }));
        }
    }
    ArcadeBubblesModeProtocol* arcade = m_arcadeProtocol;
    flight.push_back(engine::CallFunc::create([this] { OnBallPathAnimationFinished(); }));
    flight.push_back(engine::CallFunc::create([arcade, fs] { arcade->FireballFlightEnded(fs); }));
    fs->runAction(engine::Sequence::create(flight));
    m_arcadeProtocol->HideCancelBoost();
    m_arcadeProtocol->FireballFlightStarted(fs);
}

bool ArcadeBubblesMode::armaggedon() {
    if (m_ifTouched || m_currentBoost != BoostNone || m_endPending) return false;
    auto it = m_boosts.find(BoostArmageddon);
    Boost* count = it == m_boosts.end() ? nullptr : it->second;
    if (!count || count->GetCount() <= 0) return false;
    int total = 0;
    for (int code = 1; code <= 8; ++code) total += m_protocol->GetTotalBubbles(code);
    int k = static_cast<int>((total - 2) * 0.1);
    if (k <= 0) return false;
    // The census also counts second colours: never ask for more bubbles than the board has.
    const auto& store = m_protocol->GetBubbles();
    int eligible = 0;
    for (const auto& [row, cols] : store) {
        for (const auto& [col, b] : cols) eligible += b && IsMatchableColor(b->GetColor()) ? 1 : 0;
    }
    k = std::min(k, eligible);
    if (k <= 0) return false;
    SetIfTouched(true);
    count->SetCount(count->GetCount() - 1);
    SetCurrentBoost(BoostArmageddon);
    // Armed and fired in one: nothing is left to cancel.
    m_boostFired = true;
    m_shieldedHit.clear();
    m_toRemove.clear();
    while (static_cast<int>(m_toRemove.size()) < k) {
        auto row = store.begin();
        std::advance(row, lrand48() % static_cast<long>(store.size()));
        if (row->second.empty()) continue;
        auto cell = row->second.begin();
        std::advance(cell, lrand48() % static_cast<long>(row->second.size()));
        Ball* b = cell->second;
        if (b && IsMatchableColor(b->GetColor()) && std::find(m_toRemove.begin(), m_toRemove.end(), b) == m_toRemove.end()) {
            m_toRemove.push_back(b);
        }
    }
    OnBallPathAnimationFinished();
    return true;
}

bool ArcadeBubblesMode::swap() {
    if (m_ifTouched || m_currentBoost != BoostNone || m_endPending) return false;
    SetIfTouched(true);
    Ball* next = m_protocol->GetNextBall();
    next->GetSprite()->runAction(engine::Sequence::create({engine::DelayTime::create(0.15f), engine::CallFunc::create([this] {
                                                              PlaySound(SharedFiles::getInstance()->GetBallApearSound());
                                                              Ball* nextBall = m_protocol->GetNextBall();
                                                              Ball* mine = m_protocol->GetMyBall();
                                                              const int color = nextBall->GetColor();
                                                              const int second = nextBall->GetSecondaryColor();
                                                              // Under the super swap the three bubbles turn round.
                                                              Ball* afterNext = m_protocol->GetSuperSwapIsActive()
                                                                                    ? m_protocol->GetAfterNextBall()
                                                                                    : nullptr;
                                                              nextBall->copyVisualFrom(afterNext ? afterNext : mine, true);
                                                              nextBall->runScaleAnimation(0.7f, 0.1f);
                                                              if (afterNext) {
                                                                  afterNext->copyVisualFrom(mine, true);
                                                                  afterNext->runScaleAnimation(0.7f, 0.1f);
                                                              }
                                                              mine->SetColor(color);
                                                              mine->SetSecondaryColor(second);
                                                              mine->updateSprite();
                                                              const float base = static_cast<float>(mine->GetBaseScale());
                                                              mine->GetSprite()->setScale(0.7f * base);
                                                              mine->GetSprite()->runAction(engine::Sequence::create(
                                                                  {engine::ScaleTo::create(0.1f, base),
                                                                   engine::CallFunc::create([this] { OnCurrent1BallEnds(); })}));
                                                          })}));
    return true;
}

// --- matching and removal -------------------------------------------------------------------------

int ArcadeBubblesMode::RemoveCalc(int row, int col, int color, bool first, bool force) {
    if (m_currentBoost == BoostBomb || m_currentBoost == BoostSuperBomb) {
        for (Ball* b : InnerRemoveCalc(row, col, 2)) m_toRemove.push_back(b);
        return 1;
    }
    if (m_currentBoost == BoostDeathRow) {
        for (Ball* b : InnerRemoveCalcDeathRow(row, col, 1)) m_toRemove.push_back(b);
        return 1;
    }
    if (m_currentBoost == BoostMulticolor) {
        // Every group of two or more of one plain colour touching the landing cell goes with it.
        Ball* landing = m_protocol->GetBubbleAtIndex(row, col, false);
        if (landing) m_toRemove.push_back(landing);
        for (int k = 1; k <= 6; ++k) {
            const size_t before = m_toRemove.size();
            BaseBubblesMode::RemoveCalc(row, col, k, true, true);
            if (m_toRemove.size() == before + 1) m_toRemove.pop_back();
        }
        return 1;
    }
    (void)force;
    return BaseBubblesMode::RemoveCalc(row, col, color, first, false);
}

std::string ArcadeBubblesMode::RemoveBalls() {
    // A boost shot that matched nothing (a black hole took it) still ends its turn.
    if (m_toRemove.empty() || m_removeIndex >= static_cast<int>(m_toRemove.size())) {
        OnExplodeLastBallRemovedEnd(nullptr);
        return std::string();
    }
    switch (m_currentBoost) {
        case BoostFireball:
            RemoveBalls(false, false);
            ++m_removeIndex;
            break;
        case BoostBomb:
        case BoostSuperBomb:
        case BoostDeathRow: {
            const SharedMembers* shared = SharedMembers::getInstance();
            Ball* landed = m_protocol->GetBubbleAtIndex(static_cast<int>(shared->m_landingCell.x),
                                                        static_cast<int>(shared->m_landingCell.y), false);
            const int before = m_score;
            for (; m_removeIndex < static_cast<int>(m_toRemove.size()); ++m_removeIndex) RemoveBalls(true, true);
            if (m_score > before && landed) landed->runScoreAnimation(m_score - before);
            break;
        }
        case BoostArmageddon:
            for (; m_removeIndex < static_cast<int>(m_toRemove.size()); ++m_removeIndex) RemoveBalls(true, false);
            break;
        default: {
            m_mineSoundPlayed = false;
            std::set<std::string> sounds;
            for (; m_removeIndex < static_cast<int>(m_toRemove.size()); ++m_removeIndex) {
                CheckForAdditionalCombos();
                const std::string sound = RemoveBalls(true, true);
                if (!sound.empty()) sounds.insert(sound);
            }
            m_mineSoundPlayed = false;
            if (!sounds.empty()) PlaySound(sounds.begin()->c_str());
            break;
        }
    }
    return std::string();
}

void ArcadeBubblesMode::OnExplode1BallRemoved() {}

engine::FiniteTimeAction* ArcadeBubblesMode::GetFirstExplodeAnim(Ball* ball, const engine::Color3B& color) {
    switch (m_currentBoost) {
        case BoostBomb:
        case BoostSuperBomb:
        case BoostDeathRow:
        case BoostFireball:
        case BoostArmageddon:
            return GetBurningExplodeAnimation(ball);
        default:
            return BaseBubblesMode::GetFirstExplodeAnim(ball, color);
    }
}

engine::FiniteTimeAction* ArcadeBubblesMode::GetSecondExplodeAnim() { return BaseBubblesMode::GetSecondExplodeAnim(); }

// --- lanterns, mines and paint --------------------------------------------------------------------

void ArcadeBubblesMode::OnCurrentBallEnds() {
    BaseBubblesMode::OnCurrentBallEnds();
    const SharedConstants* constants = SharedConstants::getInstance();
    const SharedFiles* files = SharedFiles::getInstance();
    if (m_burstSeq >= constants->BurstSeqToFireball() && !m_arcadeProtocol->HasFireballLantern()) {
        if (!m_gameOver) {
            m_arcadeProtocol->FireballLantern();
            m_burstSeq = 0;
            m_protocol->DrawBurstSequence(0);
        }
        PlaySound(files->GetPowerupFireBallSound());
    }
    if (m_lastFallCount >= constants->ComboCountToBomb() && !m_arcadeProtocol->HasBombLantern()) {
        m_arcadeProtocol->BombLantern();
        PlaySound(files->GetPowerupBombSound());
    }
    if (m_popTotal >= constants->BurstSeqToMultiColor() && !m_arcadeProtocol->HasMultiColorLantern()) {
        m_arcadeProtocol->MultiColorLantern();
        m_popTotal = 0;
        m_protocol->DrawMultiColorSequence(0);
        PlaySound(files->GetPowerupBombSound());
    }
    if (m_fallTotal >= constants->BurstSeqToDeathRow() && !m_arcadeProtocol->HasDeathRowLantern()) {
        m_arcadeProtocol->DeathRowLantern();
        m_fallTotal = 0;
        m_protocol->DrawDeathRowSequence(0);
        PlaySound(files->GetPowerupBombSound());
    }
    m_lastFallCount = 0;
}

void ArcadeBubblesMode::CheckForAdditionalCombos() {
    const int i = m_removeIndex;
    const int ratio = SharedConstants::getInstance()->ExplodeMineRatio();
    if (i > 0 && ratio > 0 && i % ratio == 0) {
        AddRandomMine([] {}, m_toRemove[static_cast<size_t>(i)]->GetSprite()->getPosition(), true, 1.f);
    }
}

bool ArcadeBubblesMode::AddRandomBubble(const std::function<void(Ball*)>& onArrive, const std::function<bool(Ball*)>& accept,
                                        engine::Sprite* sprite, const std::function<void()>& done, const engine::Vec2& from) {
    const auto& store = m_protocol->GetBubbles();
    Ball* target = nullptr;
    for (int draw = 1; draw <= 20 && !target && !store.empty(); ++draw) {
        auto row = store.begin();
        std::advance(row, lrand48() % static_cast<long>(store.size()));
        if (row->second.empty()) continue;
        auto cell = row->second.begin();
        std::advance(cell, lrand48() % static_cast<long>(row->second.size()));
        Ball* b = cell->second;
        if (!b || draw == 20) continue;
        const bool listed = std::find(m_toRemove.begin(), m_toRemove.end(), b) != m_toRemove.end();
        if ((accept(b) && !listed) || b->GetShield() != 0) target = b;
    }
    for (auto row = store.begin(); !target && row != store.end(); ++row) {
        for (const auto& [col, b] : row->second) {
            if (b && accept(b)) {
                target = b;
                break;
            }
        }
    }
    if (!target) return false;
    m_protocol->GetBubblesNode()->addChild(sprite);
    std::function<void(Ball*)> arrive = onArrive;
    std::function<void()> finish = done;
    sprite->runAction(engine::Sequence::create(
        {engine::CallFunc::create([sprite, from] { sprite->setPosition(from); }),
         engine::MoveTo::create(0.3f, target->GetSprite()->getPosition()), engine::CallFunc::create([arrive, target] { arrive(target); }),
         engine::CallFunc::create([sprite, finish] {
             sprite->stopAllActions();
             sprite->removeFromParentAndCleanup(true);
             if (finish) finish();
         })}));
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.0004f, 10.f)));
    return true;
}

bool ArcadeBubblesMode::AddRandomMine(const std::function<void()>& done, const engine::Vec2& from, bool playSound, float gain) {
    engine::Sprite* sprite = engine::Sprite::create("stars_magic_particle.png");
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(static_cast<float>(Diameter() / 35));
    DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
    auto test = [dolls](Ball* b) { return IsMatchableColor(b->GetColor()) && !b->GetIsBomb() && !(dolls && dolls->isDoll(b)); };
    auto landing = [this, playSound, gain](Ball* b) {
        if (playSound && !m_mineSoundPlayed && IsSoundOn()) {
            engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetMineApearSound(), false, 1.f, 0.f, gain);
            m_mineSoundPlayed = true;
        }
        if (b->GetColor() != ColorEmpty) b->SetIsBomb(true);
        m_protocol->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), b->GetSprite()->getPosition(), true, 0);
    };
    return AddRandomBubble(landing, test, sprite, done, from);
}

bool ArcadeBubblesMode::AddRandomColor(int color, const std::function<void()>& done, const engine::Vec2& from, bool playSound) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (engine::SpriteFrame* frame = Ball::GetAnimationAtlas(color, 0)) sprite->setSpriteFrame(frame);
    sprite->setScale(m_protocol->GetMyBall()->GetSprite()->getScale());
    TurnBubbleManager* turns = m_protocol->GetTurnBubbleManager();
    auto test = [color, turns](Ball* b) {
        return IsMatchableColor(b->GetColor()) && b->GetColor() != color && !(turns && turns->GetTurnBubbles().count(b->GetUID()) != 0);
    };
    auto paint = [this, color, playSound](Ball* b) {
        if (playSound) PlaySound(SharedFiles::getInstance()->GetMineApearSound());
        if (b->GetColor() == ColorEmpty) return;
        b->SetColor(color);
        b->SetSecondaryColor(0);
        b->SetIceLevel(0);
        b->SetIsCandy(false, false);
        if (color == ColorDiamond) {
            b->SetIsSlime(false, false);
            b->SetIsBomb(false);
            b->SetIsSnow(false, false);
        }
        b->updateSprite();
    };
    return AddRandomBubble(paint, test, sprite, done, from);
}

void ArcadeBubblesMode::AdditionalExplodeEffect(Ball* ball) {
    BaseBubblesMode::AdditionalExplodeEffect(ball);
    if (!ball->GetIsCandy()) return;
    ball->SetIsCandy(false, false);
    const int color = lrand48() % 2 != 0 ? ColorMulti : ColorDiamond;
    for (int i = 0; i < 2; ++i) AddRandomColor(color, [] {}, ball->GetSprite()->getPosition(), true);
}

// --- the win sequence -----------------------------------------------------------------------------

int ArcadeBubblesMode::Remaining() const {
    if (m_level->m_limitType == LimitShots) return m_currentMoves;
    if (m_level->m_limitType == LimitTime) return (m_level->m_timeLimit - m_currentTime) / 5;
    return 0;
}

void ArcadeBubblesMode::dealymagictime(const std::function<void()>& then) {
    if (m_protocol->IsWinArmatureFinished()) {
        then();
        return;
    }
    AfterDelay(0.35f, then);
}

void ArcadeBubblesMode::ExplodeWinBomb(Ball* bomb) {
    const int old = m_score;
    // The flag goes first, so that the bomb's own burst among its victims blasts nothing twice.
    bomb->SetIsBomb(false);
    RemoveCombos(InnerRemoveCalc(bomb->GetRow(), bomb->GetColumn(), 1), false);
    if (m_score - old > 0) bomb->runScoreAnimation(m_score - old);
    RemoveAdditional();
}

void ArcadeBubblesMode::OnWin(const int& step) {
    m_winStep = step;
    int remaining = Remaining();
    switch (step) {
        case WinStepStart: {
            m_removeIndex = 0;
            const int star1 = m_level->GetStar1Score();
            if (m_score < star1) AddScore(star1 - m_score);
            for (int threshold : {star1, m_level->GetStar2Score(), m_level->GetStar3Score()}) {
                if (m_score >= threshold) remaining += 5;
            }
            m_protocol->WinArmature(m_level->m_goalType == GoalIce ? 1 : 0);
            m_protocol->DrawGoodJob(remaining);
            m_arcadeProtocol->EnableAllGameFeatures(false);
            OnWin(WinStepWaitForBanner);
            break;
        }
        case WinStepWaitForBanner:
            if (!m_protocol->IsWinArmatureFinished()) {
                dealymagictime([this] { OnWin(WinStepWaitForBanner); });
                break;
            }
            m_arcadeProtocol->RunWinAnimations();
            if (!m_protocol->GetBombBalls().empty()) {
                OnWin(WinStepBombs);
            } else {
                m_protocol->GetMyBall()->GetSprite()->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { OnWin(WinStepBombs); })}));
            }
            break;
        case WinStepBombs:
        case WinStepMineBombs: {
            const std::vector<Ball*>& bombs = m_protocol->GetBombBalls();
            if (bombs.empty()) {
                if (step == WinStepBombs) {
                    OnWin(WinStepDropRest);
                } else {
                    m_protocol->OnGameEnd(true, EOnGameEndWon);
                }
                break;
            }
            Ball* bomb = bombs.front();
            const int next = step;
            BallRopeManager* ropes = m_protocol->GetRopeManager();
            if (step == WinStepBombs && ropes && !ropes->GetRopesForBall(bomb).empty()) {
                // A bomb on a rope bursts at once, without the falls of a plain win bomb.
                RemoveBall(bomb, GetBurningExplodeAnimation(bomb), engine::DelayTime::create(0.105f), [] {},
                           [this] { SecondLastExplodeAnimationFinished(nullptr, nullptr); }, false);
                break;
            }
            bomb->GetSprite()->runAction(engine::Sequence::create({engine::DelayTime::create(0.7f), engine::CallFunc::create([this, bomb, next] {
                                                                      ExplodeWinBomb(bomb);
                                                                      OnWin(next);
                                                                  })}));
            break;
        }
        case WinStepDropRest:
            if (remaining <= 0) {
                OnWin(WinStepMinesBanner);
                break;
            }
            popRows([this] { OnWin(m_winByRules ? WinStepBonusShots : WinStepMinesBanner); }, false);
            break;
        case WinStepBonusShots:
            if (remaining <= 0) {
                m_protocol->OnGameEnd(true, EOnGameEndWon);
                break;
            }
            if (!m_magicTimeShown) {
                m_protocol->DrawMagicTime();
                m_magicTimeShown = true;
            }
            ShotRandomBall([this] { OnWin(WinStepBonusShots); });
            break;
        case WinStepMinesBanner:
            if (remaining <= 0) {
                m_protocol->OnGameEnd(true, EOnGameEndWon);
                break;
            }
            if (!m_magicTimeShown) {
                m_protocol->DrawMagicTime();
                m_magicTimeShown = true;
            }
            MoveRowDown(8);
            break;
        case WinStepMines: {
            if (m_level->m_limitType == LimitShots) {
                SetCurrentMoves(std::max(0, remaining > 5 ? m_currentMoves - 5 : m_currentMoves - 1));
            } else if (m_level->m_limitType == LimitTime) {
                SetCurrentTime(std::min(m_level->m_timeLimit, m_currentTime + (remaining > 5 ? 25 : 5)));
            }
            if (remaining <= 0) {
                OnWin(WinStepMineBombs);
                break;
            }
            m_mineSoundPlayed = false;
            const engine::Vec2 from = m_arcadeProtocol->GetMovesPosition();
            if (remaining > 5) {
                for (int i = 0; i < 4; ++i) AddRandomMine([] {}, from, true, 0.2f);
            }
            if (!AddRandomMine([this] { OnWin(WinStepMines); }, from, true, 1.f)) OnWin(WinStepMineBombs);
            break;
        }
        default:
            break;
    }
}

void ArcadeBubblesMode::SecondLastExplodeAnimationFinished(engine::Node*, void*) { OnWin(WinStepBombs); }

void ArcadeBubblesMode::popRows(const std::function<void()>& then, bool scoreFalls) {
    std::vector<Ball*> left;
    for (const auto& [row, cols] : m_protocol->GetBubbles()) {
        for (const auto& [col, b] : cols) {
            if (b && b->GetColor() != ColorEmpty) left.push_back(b);
        }
    }
    const int n = static_cast<int>(left.size());
    if (n == 0) {
        AfterDelay(1.f, then);
        return;
    }
    std::vector<Ball*> copies;
    m_protocol->AllocBallsToFall(n, copies);
    for (int i = 1; i <= n && i <= static_cast<int>(copies.size()); ++i) {
        Ball* b = left[static_cast<size_t>(i - 1)];
        Ball* copy = copies[static_cast<size_t>(i - 1)];
        if (scoreFalls) {
            AddScore(FallScore());
            if (i % 7 == 0) {
                b->runScoreAnimation(7 * FallScore());
            } else if (i == n) {
                b->runScoreAnimation((i % 7) * FallScore());
            }
        }
        if (BallRopeManager* ropes = m_protocol->GetRopeManager()) ropes->BallRemoved(b);
        if (TurnBubbleManager* turns = m_protocol->GetTurnBubbleManager()) turns->BallRemoved(b);
        BaseBubblesModeProtocol* protocol = m_protocol;
        AnimateFallingBall(b, copy, [protocol, copy] {
            protocol->fallBubble(copy);
            protocol->ReleaseBallToFall(copy);
        });
        m_protocol->movedBubbles(copy);
    }
    AfterDelay(1.8f, then);
}

bool ArcadeBubblesMode::ShotRandomBall(const std::function<void()>& then) {
    int m;
    if (m_level->m_limitType == LimitTime) {
        // A timed level spends five seconds per bonus shot, so that its bonus phase runs out.
        m = Remaining();
        SetCurrentTime(std::min(m_level->m_timeLimit, m_currentTime + 5));
    } else {
        m = std::max(0, m_currentMoves);
        SetCurrentMoves(m - 1);
    }
    const long a = lrand48();
    const long b = lrand48();
    PlaySound(SharedFiles::getInstance()->GetShootingSound());
    Ball* mine = m_protocol->GetMyBall();
    mine->GetSprite()->stopAllActions();
    std::vector<Ball*> copies;
    m_protocol->AllocBallsToFall(1, copies);
    Ball* f = copies.front();
    TrackableSprite* fs = f->GetSprite();
    fs->setVisible(true);
    f->SetColor(mine->GetColor());
    TrackableSprite* ms = mine->GetSprite();
    const engine::Vec2 world = ms->getParent() ? ms->getParent()->convertToWorldSpace(ms->getPosition()) : ms->getPosition();
    fs->setPosition(m_protocol->GetBubblesNode()->convertToNodeSpace(world));
    fs->SetUsePhysics(true);
    f->updateSprite();
    fs->stopAllActions();
    if (b2Body* body = f->GetBody()) {
        body->SetType(b2_dynamicBody);
        body->SetLinearVelocity(b2Vec2(static_cast<float>((a % 20) - 10) / 20.f, static_cast<float>((b % 6) - 3) / 10.f + 7.f));
        body->SetAwake(true);
    }
    SetCurrentBallMagicShoot();
    mine->GetSprite()->setVisible(true);
    SetNextBallMagicShoots();
    std::function<void()> next = then;
    BaseBubblesModeProtocol* protocol = m_protocol;
    auto hit = [this, f, m, next, protocol] {
        PlaySound(SharedFiles::getInstance()->GetPowerupBombSound());
        ResetMotionStreak();
        const int points = SharedConstants::getInstance()->GetMagicShootScore();
        f->runScoreAnimation(points);
        AddScore(points);
        // The copy goes back to the pool when its burst has played out (at once when it has no colour).
        if (f->GetColor() == ColorEmpty) {
            f->GetSprite()->SetUsePhysics(false);
            protocol->ReleaseBallToFall(f);
        }
        RemoveBall(f, GetFirstExplodeAnim(f, Ball::GetColor(f)), engine::DelayTime::create(0.105f), [] {},
                   [protocol, f] {
                       f->GetSprite()->SetUsePhysics(false);
                       protocol->ReleaseBallToFall(f);
                   },
                   false);
        if (m <= 1) next();
    };
    fs->runAction(engine::Sequence::create({engine::DelayTime::create(m > 5 ? 0.09f : 0.1f), engine::CallFunc::create([fs, m, next, hit] {
                                               if (m > 1) next();
                                               fs->runAction(engine::Sequence::create(
                                                   {engine::DelayTime::create(0.5f), engine::CallFunc::create(hit)}));
                                           })}));
    return m > 1;
}

void ArcadeBubblesMode::OnMoveDownEnded(engine::Node* node) {
    if (m_gameOver) {
        RemoveAdditional();
        OnWin(WinStepMines);
        return;
    }
    BaseBubblesMode::OnMoveDownEnded(node);
}

bool ArcadeBubblesMode::HandleAvatarFalling(Ball* ball) {
    if (m_gameOver && m_winStep == WinStepDropRest) return false;
    return BaseBubblesMode::HandleAvatarFalling(ball);
}
