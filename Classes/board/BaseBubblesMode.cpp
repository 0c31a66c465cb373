#include "board/BaseBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BallRopeManager.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/BoardGeometry.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/LevelInitializer.h"
#include "board/RandomLevelInitializer.h"
#include "board/TurnBubbleManager.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EaseBounceIn.h"
#include "engine/EaseSineIn.h"
#include "engine/FadeOut.h"
#include "engine/Follow.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Repeat.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ShatteredSprite.h"

namespace {
constexpr float kFlightPerPoint = 0.0012f;
constexpr float kRemovalDelay = 0.105f;
constexpr int kColumns = 11;
// A row of the falling test's flat copy: the columns and an empty cell at each end.
constexpr int kFlatWidth = kColumns + 2;


bool sort_by_row(const Ball* a, const Ball* b) { return a->GetRow() < b->GetRow(); }

// A random push for a bubble that drops off the board.
void pushFalling(b2Body* body) {
    if (!body) return;
    body->SetType(b2_dynamicBody);
    const float u1 = static_cast<float>(lrand48() * std::ldexp(1.0, -31));
    const float u2 = static_cast<float>(lrand48() * std::ldexp(1.0, -31));
    body->ApplyForceToCenter(b2Vec2(u1 - 0.5f, u2 + 0.5f), true);
}
}  // namespace

BaseBubblesMode::BaseBubblesMode(BaseBubblesModeProtocol* protocol, LevelInitializer* level)
    : m_level(level), m_protocol(protocol) {}

BaseBubblesMode::~BaseBubblesMode() {
    m_spreadGroups.clear();
    m_toRemove.clear();
    m_shieldedHit.clear();
}

const bool& BaseBubblesMode::GetIfTouched() const { return m_ifTouched; }
void BaseBubblesMode::SetIfTouched(const bool& locked) { m_ifTouched = locked; }

double BaseBubblesMode::Diameter() const { return SharedMembers::getInstance()->m_ballDiameter; }
bool BaseBubblesMode::IsSoundOn() const { return SharedMembers::getInstance()->GetIfSound(); }
void BaseBubblesMode::PlaySound(const char* file) const {
    if (IsSoundOn() && file && *file) engine::AudioEngine::getInstance()->playEffect(file);
}

void BaseBubblesMode::AfterDelay(float seconds, const std::function<void()>& then) {
    m_protocol->GetCannon()->runAction(
        engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([then] { then(); })}));
}

// --- aiming -------------------------------------------------------------------------------------

void BaseBubblesMode::OnFingerDown() {
    const engine::Vec2 touch = SharedMembers::getInstance()->m_touchPoint;
    if (engine::Sprite* target = m_protocol->GetTarget()) target->setPosition(touch);
    if (!m_ifTouched) m_protocol->SetTargetVisibility(true);
    SetCannonRotationPrivate(touch.x, touch.y);
}

void BaseBubblesMode::OnFingerMove() { OnFingerDown(); }

void BaseBubblesMode::SetCannonRotationPrivate(double x, double y) {
    const engine::Vec2 cannon = m_protocol->GetCannonPosition();
    double angle = std::atan2(y - cannon.y, x - cannon.x) * 180.0 / M_PI + 90.0 - 180.0;
    if ((angle > -273 && angle < -180) || angle > 87) {
        angle = 87;
    } else if (angle < -87 && angle > -180) {
        angle = -87;
    }
    const float rotation = static_cast<float>(-angle);
    m_protocol->SetCannonRotation(rotation);
}

// --- firing -------------------------------------------------------------------------------------

void BaseBubblesMode::OnFingerUp(Ball* ball) { OnFingerUpInner(ball, -1, -1, BallCallback(), BallCallback(), true); }

int BaseBubblesMode::OnFingerUpInner(Ball* ball, int x, int y, const BallCallback&, const BallCallback& landed,
                                     bool streak) {
    engine::Node* cannon = m_protocol->GetCannon();
    const bool busy = ShotBusy(ball);
    const engine::Vec2 startWorld =
        x >= 0 && y >= 0 ? engine::Vec2(static_cast<float>(x), static_cast<float>(y)) : ball->GetSprite()->getPosition();
    if (m_ifTouched || m_gameOver || busy || !BoardGeometry::WithinAim(m_protocol->GetCannonRotation())) {
        m_protocol->SetTargetVisibility(false);
        return 0;
    }
    m_protocol->BallFired();
    m_ifTouched = true;

    // The trace, in the bubbles node's space.
    engine::Node* bubbles = m_protocol->GetBubblesNode();
    const engine::Vec2 start = BoardGeometry::ShotStart(bubbles, ball->GetSprite(), startWorld);
    const BubblesAlgorithm::Path trace = m_algorithm.TraceShot(m_protocol, m_protocol->GetCannonRotation(), start);
    const std::vector<engine::Vec2>& path = trace.points;
    const int row = trace.row;
    const int col = trace.col;

    Ball* landing = m_protocol->GetBubbleAtIndex(row, col, true);
    if (landing->GetColor() != ColorEmpty) {
        m_ifTouched = false;
        m_protocol->SetTargetVisibility(false);
        return 0;
    }
    PlaySound(SharedFiles::getInstance()->GetShootingSound());

    ball->GetSprite()->setVisible(false);
    ball->GetSprite()->stopAllActions();
    landing->copyVisualFrom(ball, true);
    m_protocol->movedBubbles(landing);
    TrackableSprite* sprite = landing->GetSprite();
    sprite->setVisible(true);
    sprite->setPosition(start);

    m_toRemove.clear();
    m_shieldedHit.clear();
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, 1)) {
        Ball* near = m_protocol->GetBubbleAtIndex(r, c, false);
        if (near && near->GetShield() > 0) m_shieldedHit.push_back(near);
    }
    Ball* absorber = AbsorberBeside(row, col);
    if (!absorber) RemoveCalc(row, col, ball->GetColor(), true, false);

    const double d = Diameter();
    std::vector<engine::FiniteTimeAction*> flight;
    engine::Vec2 from = start;
    for (const engine::Vec2& point : path) {
        const float duration = static_cast<float>(static_cast<double>(kFlightPerPoint) / (d / 24) * from.distance(point));
        flight.push_back(engine::MoveTo::create(duration, point));
        from = point;
    }
    if (absorber) {
        const float scale = sprite->getScale();
        flight.push_back(engine::Spawn::create(
            {engine::MoveTo::create(0.2f, absorber->GetSprite()->getPosition()), engine::ScaleTo::create(0.2f, 0.f)}));
        flight.push_back(engine::CallFunc::create([landing, start, scale] {
            landing->setNone(true, true);
            landing->GetSprite()->setPosition(start);
            landing->GetSprite()->setScale(scale);
        }));
    }
    flight.push_back(engine::CallFunc::create([this] { OnBallPathAnimationFinished(); }));
    flight.push_back(engine::CallFunc::create([landed, landing] {
        if (landed) landed(landing);
    }));
    sprite->runAction(engine::Sequence::create(flight));

    const float s = m_protocol->GetCannonInitialScale();
    cannon->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, s * 1.3f, s * 0.8f), engine::ScaleTo::create(0.1f, s)}));
    if (streak) {
        if (engine::Node* trail = m_protocol->GetMotionStreak()) trail->runAction(engine::Follow::create(sprite));
    }
    return 1;
}

bool BaseBubblesMode::ShotBusy(Ball* ball) const {
    return m_protocol->GetCannon()->getNumberOfRunningActions() > 0 || ball->GetSprite()->getNumberOfRunningActions() > 0;
}

void BaseBubblesMode::AddScore(int points) {
    m_score += points;
    m_protocol->ScoreAdded(points, m_score);
}

void BaseBubblesMode::ResumePlay() {
    m_gameOver = false;
    m_endPending = false;
    SetIfTouched(false);
}

bool BaseBubblesMode::AcceptsShot() const {
    return !m_ifTouched && !m_gameOver && !m_endPending && !ShotBusy(m_protocol->GetMyBall());
}

void BaseBubblesMode::ResetMotionStreak() {
    engine::Node* trail = m_protocol->GetMotionStreak();
    if (!trail) return;
    trail->stopAllActions();
    TrackableSprite* mine = m_protocol->GetMyBall()->GetSprite();
    const engine::Vec2 world = mine->getParent() ? mine->getParent()->convertToWorldSpace(mine->getPosition()) : mine->getPosition();
    trail->setPosition(m_protocol->GetBubblesNode()->convertToNodeSpace(world));
}

void BaseBubblesMode::RunCannonParticlesAnimation(const std::string& file) {
    engine::Node* cannon = m_protocol->GetCannon();
    const double r = m_protocol->GetCannonRotation() * 0.017453292;
    const double reach = cannon->getBoundingBox().size.height / 1.5;
    const engine::Vec2 at = m_protocol->GetCannonPosition() +
                            engine::Vec2(static_cast<float>(std::sin(r) * reach), static_cast<float>(std::cos(r) * reach));
    if (engine::Node* effect = m_protocol->RunParticles(file, at, false, 0)) effect->setRotation(m_protocol->GetCannonRotation());
}

// --- the bubble supply and the turn cycle ---------------------------------------------------------

void BaseBubblesMode::NewTurn() {
    SetCurrentBall();
    m_protocol->GetMyBall()->GetSprite()->setVisible(true);
    SetNextBall();
}

void BaseBubblesMode::SetCurrentBall() {
    m_protocol->SetCurrentBallCalled();
    Ball* next = m_protocol->GetNextBall();
    if (m_protocol->GetTotalBubbles(next->GetColor()) == 0) {
        next->SetColor(m_protocol->GetNewColor());
        next->updateSprite();
    }
    Ball* afterNext = m_protocol->GetSuperSwapIsActive() ? m_protocol->GetAfterNextBall() : nullptr;
    if (afterNext && m_protocol->GetTotalBubbles(afterNext->GetColor()) == 0) {
        afterNext->SetColor(m_protocol->GetNewColor());
        afterNext->updateSprite();
    }
    Ball* mine = m_protocol->GetMyBall();
    mine->copyVisualFrom(next, true);
    const float flyIn = static_cast<float>(0.2 / (Diameter() / 24));
    if (afterNext) {
        next->copyVisualFrom(afterNext, true);
        TrackableSprite* sprite = next->GetSprite();
        const engine::Vec2 home = sprite->getPosition();
        sprite->setPosition(afterNext->GetSprite()->getPosition());
        sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.112f), engine::MoveTo::create(flyIn, home)}));
    }
    m_protocol->movedBubbles(mine);
    TrackableSprite* sprite = mine->GetSprite();
    const engine::Vec2 home = sprite->getPosition();
    sprite->setPosition(next->GetSprite()->getPosition());
    sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.112f), engine::MoveTo::create(flyIn, home),
                                                engine::DelayTime::create(0.1f),
                                                engine::CallFunc::create([this] { OnCurrentBallEnds(); })}));
}

void BaseBubblesMode::SetCurrentBallMagicShoot() {
    m_protocol->SetCurrentBallCalled();
    Ball* next = m_protocol->GetNextBall();
    Ball* mine = m_protocol->GetMyBall();
    mine->copyVisualFrom(next, true);
    m_protocol->movedBubbles(mine);
    TrackableSprite* sprite = mine->GetSprite();
    const engine::Vec2 home = sprite->getPosition();
    sprite->setPosition(next->GetSprite()->getPosition());
    sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.112f),
                                                engine::MoveTo::create(static_cast<float>(0.2 / (Diameter() / 24)), home),
                                                engine::DelayTime::create(0.1f),
                                                engine::CallFunc::create([this] { OnCurrentBallEnds(); })}));
}

namespace {
void refill(Ball* ball, int color, double d) {
    ball->setNone(false, true);
    ball->SetColor(color);
    ball->SetSecondaryColor(0);
    ball->updateSprite();
    const float grow = static_cast<float>(0.25 / (d / 24));
    TrackableSprite* sprite = ball->GetSprite();
    const float base = static_cast<float>(ball->GetBaseScale());
    sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.112f), engine::CallFunc::create([ball, grow] {
                                                    ball->runScaleAnimation(0.05f, grow);
                                                })}));
    sprite->setScale(base);
}
}  // namespace

void BaseBubblesMode::SetNextBall() {
    Ball* ball = m_protocol->GetSuperSwapIsActive() ? m_protocol->GetAfterNextBall() : m_protocol->GetNextBall();
    refill(ball, m_protocol->GetNewColor(), Diameter());
}

void BaseBubblesMode::SetNextBallMagicShoots() {
    refill(m_protocol->GetNextBall(),
           m_protocol->GetNewColorFromLvl(dynamic_cast<const RandomLevelInitializer*>(m_level)), Diameter());
}

void BaseBubblesMode::OnCurrentBallEnds() {
    if (!m_gameOver && !m_endPending) m_ifTouched = false;
}

std::pair<int, int> BaseBubblesMode::CheckIfLowInitRows() {
    std::pair<int, int> counts{0, 0};
    const auto& store = m_protocol->GetBubbles();
    for (int r = 0;; ++r) {
        auto row = store.find(r);
        if (row == store.end()) break;
        bool any = false;
        bool plain = false;
        for (const auto& [col, ball] : row->second) {
            if (!ball || ball->GetColor() == ColorEmpty) continue;
            any = true;
            if (IsPlayableColor(ball->GetColor())) plain = true;
        }
        if (!any) break;
        counts.second = r + 1;
        if (plain) counts.first = r + 1;
    }
    return counts;
}

void BaseBubblesMode::OnBallPathAnimationFinishedDelayed(Ball*) {
    const std::pair<int, int> rows = CheckIfLowInitRows();
    m_protocol->MoveBoard(rows.second, [this] {
        NewTurn();
        CheckGameEnd(true);
    });
    m_protocol->TurnEnded(nullptr);
}

void BaseBubblesMode::FinishRemovalTurn(bool ended) {
    const std::pair<int, int> rows = CheckIfLowInitRows();
    m_protocol->MoveBoard(rows.second, [this, ended] {
        m_protocol->GetMyBall()->GetSprite()->setVisible(true);
        NewTurn();
        if (!ended) {
            m_protocol->TurnEnded(m_protocol->GetMyBall());
            CheckGameEnd(true);
        } else {
            m_ifTouched = true;
            m_endPending = true;
        }
    });
}

void BaseBubblesMode::MoveRowDown(int) { OnMoveDownEnded(nullptr); }

void BaseBubblesMode::OnMoveDownEnded(engine::Node*) {
    const bool ended = RemoveAdditional();
    NewTurn();
    if (ended) m_ifTouched = true;
}

int BaseBubblesMode::RemainingColors() const {
    int count = 0;
    for (int code = 1; code <= 6; ++code) {
        if (m_protocol->GetTotalBubbles(code) > 0) ++count;
    }
    return count;
}

// --- landing and matching -------------------------------------------------------------------------

BaseBubblesMode::Cells BaseBubblesMode::GetCloseBubblesIndices(int row, int col, int radius) {
    Cells cells;
    if (radius < 1) {
        ENGINE_CHECK(false, "Not Supported");
        return cells;
    }
    if (radius > 2) return cells;
    cells = {{row, col - 1}, {row, col + 1}};
    if (radius == 2) {
        cells.insert(cells.end(), {{row, col - 2}, {row, col + 2}, {row - 2, col}, {row + 2, col}, {row - 2, col - 1},
                                   {row + 2, col - 1}, {row - 2, col + 1}, {row + 2, col + 1}});
    }
    if (row % 2 != 0) {
        cells.insert(cells.end(), {{row - 1, col}, {row - 1, col + 1}, {row + 1, col}, {row + 1, col + 1}});
        if (radius == 2) {
            cells.insert(cells.end(), {{row - 1, col + 2}, {row + 1, col + 2}, {row - 1, col - 1}, {row + 1, col - 1}});
        }
    } else {
        cells.insert(cells.end(), {{row - 1, col - 1}, {row - 1, col}, {row + 1, col - 1}, {row + 1, col}});
        if (radius == 2) {
            cells.insert(cells.end(), {{row - 1, col - 2}, {row + 1, col - 2}, {row - 1, col + 1}, {row + 1, col + 1}});
        }
    }
    return cells;
}

BaseBubblesMode::Cells BaseBubblesMode::GetRowBubblesIndices(int row, int radius) {
    Cells cells;
    if (radius < 1) {
        ENGINE_CHECK(false, "Not Supported");
        return cells;
    }
    if (radius > 1) return cells;
    for (int c = 0; c < 11; ++c) cells.emplace_back(row, c);
    return cells;
}

std::vector<Ball*> BaseBubblesMode::InnerRemoveCalc(int row, int col, int radius) {
    std::vector<Ball*> out;
    if (Ball* self = m_protocol->GetBubbleAtIndex(row, col, false)) out.push_back(self);
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, radius)) {
        Ball* ball = m_protocol->GetBubbleAtIndex(r, c, false);
        if (ball && IsMatchableColor(ball->GetColor())) out.push_back(ball);
    }
    return out;
}

std::vector<Ball*> BaseBubblesMode::InnerRemoveCalcDeathRow(int row, int col, int radius) {
    std::vector<Ball*> out;
    if (Ball* self = m_protocol->GetBubbleAtIndex(row, col, false)) out.push_back(self);
    for (const auto& [r, c] : GetRowBubblesIndices(row, radius)) {
        Ball* ball = m_protocol->GetBubbleAtIndex(r, c, false);
        if (ball && IsMatchableColor(ball->GetColor())) out.push_back(ball);
    }
    return out;
}

std::vector<Ball*> BaseBubblesMode::Neighbours(int row, int col) {
    std::vector<Ball*> out;
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, 1)) {
        if (Ball* ball = m_protocol->GetBubbleAtIndex(r, c, false)) out.push_back(ball);
    }
    return out;
}

void BaseBubblesMode::RecoilNeighbours(int row, int col, const engine::Vec2& from, bool skipRemoved) {
    for (Ball* near : Neighbours(row, col)) {
        if (near->GetColor() == ColorEmpty) continue;
        if (skipRemoved && std::find(m_toRemove.begin(), m_toRemove.end(), near) != m_toRemove.end()) continue;
        near->runRecoilAnimation(from);
    }
}

void BaseBubblesMode::OnBallPathAnimationFinished() {
    ResetMotionStreak();
    const SharedMembers* shared = SharedMembers::getInstance();
    const int row = static_cast<int>(shared->m_landingCell.x);
    const int col = static_cast<int>(shared->m_landingCell.y);
    Ball* landed = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!landed) {
        engine::log(engine::LogLevel::Error, "BaseBubblesMode", "bug at  %d, %d", row, col);
        return;
    }
    for (Ball* shielded : m_shieldedHit) {
        RemoveBall(shielded, engine::DelayTime::create(0.f), engine::DelayTime::create(0.f), [] {}, [] {}, true);
    }
    if (m_toRemove.size() >= 3 || (shared->m_pathBelowCannon && !m_toRemove.empty())) {
        m_popTotal += static_cast<int>(m_toRemove.size());
        m_protocol->DrawMultiColorSequence(m_popTotal);
        m_removeIndex = 0;
        RemoveBalls();
    } else {
        RecoilNeighbours(row, col, landed->GetSprite()->getPosition(), false);
        PlaySound(SharedFiles::getInstance()->GetBallApearSound());
        landed->updateSprite();
        landed->runScaleAnimation(0.7f, static_cast<float>(0.15 / (Diameter() / 24)));
        AfterDelay(0.f, [this, landed] { OnBallPathAnimationFinishedDelayed(landed); });
    }
    m_protocol->SetTargetVisibility(false);
}

int BaseBubblesMode::RemoveCalc(int row, int col, int color, bool first, bool force) {
    FloodGroup(row, col, color, first, force, false, m_toRemove);
    return 1;
}

std::vector<Ball*> BaseBubblesMode::FindGroup(int row, int col, int color) const {
    std::vector<Ball*> group;
    FloodGroup(row, col, color, true, false, false, group);
    return group;
}

int BaseBubblesMode::GroupIfLanded(int row, int col, int color) const {
    if (AbsorberBeside(row, col)) return 0;
    return static_cast<int>(LandedGroup(row, col, color).size()) + 1;
}

std::vector<Ball*> BaseBubblesMode::LandedGroup(int row, int col, int color) const {
    std::vector<Ball*> group;
    if (AbsorberBeside(row, col)) return group;
    FloodGroup(row, col, color, true, false, true, group);
    return group;
}

Ball* BaseBubblesMode::AbsorberBeside(int row, int col) const {
    // The last one met, as the firing step has always flown the shot to it.
    Ball* absorber = nullptr;
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, 1)) {
        Ball* near = m_protocol->GetBubbleAtIndex(r, c, false);
        if (near && near->GetShield() <= 0 && near->GetColor() == ColorAbsorber) absorber = near;
    }
    return absorber;
}

void BaseBubblesMode::FloodGroup(int row, int col, int color, bool first, bool force, bool landingFree,
                                 std::vector<Ball*>& group) const {
    std::vector<SRemoveCalc> work{SRemoveCalc{row, col, first, false}};
    bool forcing = force || landingFree;
    for (size_t i = 0; i < work.size(); ++i) {
        const SRemoveCalc item = work[i];
        if (JoinsGroup(item.row, item.col, color, item.first, item.nearFirst, group) || forcing) {
            const int r = item.row;
            const int c = item.col;
            const int d = r % 2 != 0 ? c + 1 : c - 1;
            for (const auto& [nr, nc] : Cells{{r - 1, c}, {r - 1, d}, {r + 1, c}, {r + 1, d}, {r, c - 1}, {r, c + 1}}) {
                work.push_back(SRemoveCalc{nr, nc, false, item.first});
            }
        }
        forcing = false;
    }
}

bool BaseBubblesMode::RemoveCalcPrivate(int row, int col, int color, bool first, bool nearFirst) {
    return JoinsGroup(row, col, color, first, nearFirst, m_toRemove);
}

bool BaseBubblesMode::JoinsGroup(int row, int col, int color, bool first, bool nearFirst,
                                 std::vector<Ball*>& group) const {
    Ball* ball = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!ball) return false;
    const bool listed = std::find(group.begin(), group.end(), ball) != group.end();
    if (listed && !first) return false;
    if ((ball->GetIsSlime() && nearFirst) || row < 0 || col < 0) return false;
    if (ball->GetShield() != 0) return false;
    const int own = ball->GetColor();
    if (own <= 0 || own > 8) return false;
    if (own != color && ball->GetSecondaryColor() != color && !first && own != ColorMulti) return false;
    if (!listed) group.push_back(ball);
    return true;
}

// --- removal --------------------------------------------------------------------------------------

std::string BaseBubblesMode::RemoveBalls() { return RemoveBalls(false, false); }

std::string BaseBubblesMode::RemoveBalls(bool, bool noLabel) {
    const int k = m_removeIndex;
    Ball* ball = m_toRemove.at(static_cast<size_t>(k));
    const bool last = k + 1 == static_cast<int>(m_toRemove.size());
    if (ball->GetColor() == ColorEmpty) {
        if (!last) {
            OnExplode1BallRemoved();
        } else {
            OnExplodeLastBallRemovedEnd(nullptr);
        }
        return std::string();
    }
    if (!ball->GetIsBomb()) {
        const int points = k <= 2 ? PopScore() : PopScore() * (k - 1);
        AddScore(points);
        if (!noLabel) ball->runScoreAnimation(points);
    }
    Ball* data = ball->GetIceLevel() == 0 ? ball : nullptr;
    std::function<void()> middle = [] {};
    std::function<void()> end = [this, data] { SecondAnimationFinished(data); };
    if (!last) {
        middle = [this] { OnExplode1BallRemoved(); };
    } else {
        end = [this, data] { OnExplodeLastBallRemovedEnd(data); };
    }
    const int code = RemoveBall(ball, GetFirstExplodeAnim(ball, Ball::GetColor(ball)), GetSecondExplodeAnim(), middle, end, true);
    const SharedFiles* files = SharedFiles::getInstance();
    switch (code) {
        case RemovePopped:
        case RemoveWaterWashed:
            return files->GetExplodeSound(std::min(k, 6));
        case RemoveSnowKnocked:
            return files->GetIceExplodeSound();
        default:
            return files->GetPaperSound();
    }
}

int BaseBubblesMode::RemoveBall(Ball* ball, engine::FiniteTimeAction* first, engine::FiniteTimeAction* second,
                                const std::function<void()>& middle, const std::function<void()>& end, bool direct) {
    if (ball->GetColor() == ColorEmpty) return 0;
    const int row = ball->GetRow();
    const int col = ball->GetColumn();
    int code = RemovePopped;
    const bool pops = ball->GetIceLevel() <= 0 && ball->GetSpreadingType() != 1 && !ball->GetIsSnow() && ball->GetShield() <= 0;
    if (!pops) {
        if (ball->GetShield() > 0) {
            code = ball->GetShield() == 2 ? RemoveDoubleShieldHit : RemoveShieldHit;
            ball->SetShield(ball->GetShield() - 1);
        } else if (ball->GetSpreadingType() == 1) {
            code = RemoveWaterWashed;
            ball->SetSpreadingType(0);
        } else if (ball->GetIsSnow()) {
            code = RemoveSnowKnocked;
        } else {
            code = ball->GetIceLevel() == 2 ? RemoveOuterIceBroken : RemoveLastIceBroken;
            ball->SetIceLevel(ball->GetIceLevel() - 1);
            ball->SetIsHint(false);
        }
    }
    const engine::Vec2 at = ball->GetSprite()->getPosition();
    if (code == RemovePopped) {
        DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
        const bool doll = dolls && dolls->isDoll(ball);
        const char* frame = doll ? dolls->getTeddyFrameName(ball) : nullptr;
        m_protocol->explodeBubble(ball);
        if (BallRopeManager* ropes = m_protocol->GetRopeManager()) ropes->BallRemoved(ball);
        if (doll) AnimateBabyFall(at, ball, frame);
        AdditionalExplodeEffect(ball);
        const int former = ball->GetColor();
        ball->SetColor(0);
        ball->SetSecondaryColor(0);
        ball->SetIsSlime(false, false);
        ball->SetSpreadingType(0);
        ball->SetIsSnow(false, false);
        ball->SetIsCandy(false, false);
        ball->SetIsHint(false);
        ball->updateSprite();
        if (ball->GetIsBomb()) {
            ball->SetIsBomb(false);
            const int before = m_score;
            RemoveCombos(InnerRemoveCalc(row, col, 1), !direct);
            if (m_score > before && direct) ball->runScoreAnimation(m_score - before, former);
            engine::FiniteTimeAction* spark = engine::CallFunc::create([this, at] {
                m_protocol->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), at, true, 0);
            });
            first = engine::Sequence::create({spark, GetBurningExplodeAnimation(ball)});
            second = engine::DelayTime::create(kRemovalDelay);
            RunBombGalaxy(at, former);
        }
    } else if (code == RemoveWaterWashed) {
        first = engine::Sequence::create({engine::CallFunc::create([this, at] {
                                              m_protocol->RunParticles(SharedFiles::getInstance()->GetWaterSplashParticle(), at,
                                                                       true, 0);
                                          }),
                                          engine::DelayTime::create(kRemovalDelay)});
    } else if (code == RemoveOuterIceBroken) {
        TrackableSprite* sprite = ball->GetSprite();
        first = engine::Sequence::create({engine::CallFunc::create([sprite] {
                                              engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png");
                                              if (!ribbon) return;
                                              const engine::Size size = sprite->getContentSize();
                                              ribbon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
                                              sprite->addChild(ribbon);
                                              ribbon->runAction(engine::Sequence::create(
                                                  {engine::Spawn::create({engine::EaseSineIn::create(engine::RotateBy::create(1.f, 1800.f)),
                                                                          engine::FadeOut::create(1.f)}),
                                                   engine::RemoveSelf::create()}));
                                          }),
                                          engine::DelayTime::create(kRemovalDelay)});
    } else if (code == RemoveLastIceBroken) {
        Shatter(ball, ball->GetIceSprite(), 2, 2, static_cast<float>(ball->GetSprite()->getScale() * 1.3));
        first = engine::DelayTime::create(kRemovalDelay);
    } else if (code == RemoveSnowKnocked) {
        const float snowWidth = std::max(1.f, ball->GetSnowSprite()->getContentSize().width);
        Shatter(ball, ball->GetSnowSprite(), 5, 4, ball->GetSprite()->getBoundingBox().size.width / snowWidth);
        ball->SetIsSnow(false);
        std::vector<Ball*> candidates;
        for (Ball* near : Neighbours(row, col)) {
            if (!IsMatchableColor(near->GetColor()) || near->GetIsSnow()) continue;
            if (std::find(m_toRemove.begin(), m_toRemove.end(), near) != m_toRemove.end()) continue;
            DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
            if (dolls && dolls->isDoll(near)) continue;
            candidates.push_back(near);
        }
        for (int n = std::min<int>(2, static_cast<int>(candidates.size())); n > 0; --n) {
            const size_t pick = static_cast<size_t>(lrand48() % static_cast<long>(candidates.size()));
            candidates[pick]->SetIsSnow(true);
            candidates.erase(candidates.begin() + static_cast<long>(pick));
        }
        first = engine::DelayTime::create(kRemovalDelay);
    } else if (code == RemoveDoubleShieldHit || code == RemoveShieldHit) {
        first = engine::DelayTime::create(0.01f);
    } else {
        first = engine::DelayTime::create(kRemovalDelay);
    }
    if (code != RemovePopped) second = engine::DelayTime::create(kRemovalDelay);
    std::function<void()> mid = middle;
    std::function<void()> fin = end;
    ball->GetSprite()->runAction(engine::Sequence::create(
        {first, engine::CallFunc::create([mid] { mid(); }), second, engine::CallFunc::create([fin] { fin(); })}));
    RecoilNeighbours(row, col, at, true);
    return code;
}

void BaseBubblesMode::Shatter(Ball* ball, engine::Sprite* layer, int across, int down, float scale) {
    TrackableSprite* sprite = ball->GetSprite();
    engine::Node* parent = sprite->getParent();
    if (!layer || !parent) return;
    ShatteredSprite* pieces = ShatteredSprite::shatterWithSprite(layer, across, down, 2.f, 0.05f, false);
    if (!pieces) return;
    pieces->setScale(scale);
    // The pieces fly over the board, in the node that holds the bubbles' node.
    engine::Node* holder = parent->getParent() ? parent->getParent() : parent;
    pieces->setPosition(holder == parent ? sprite->getPosition()
                                         : holder->convertToNodeSpace(parent->convertToWorldSpace(sprite->getPosition())));
    holder->addChild(pieces);
    pieces->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
}

int BaseBubblesMode::RemoveCombos(const std::vector<Ball*>& victims, bool silent) {
    if (victims.empty()) return 0;
    if (!silent) PlaySound(SharedFiles::getInstance()->GetMagicExplodeSound());
    AddScore(static_cast<int>(victims.size()) * (m_removeIndex + 1) * PopScore());
    for (Ball* victim : victims) {
        Ball* data = victim->GetIceLevel() == 0 ? victim : nullptr;
        RemoveBall(victim, GetBurningExplodeAnimation(victim), engine::DelayTime::create(kRemovalDelay), [] {},
                   [this, data] { SecondAnimationFinished(data); }, false);
    }
    return static_cast<int>(victims.size());
}

int BaseBubblesMode::PopScore() const { return 10; }
int BaseBubblesMode::FallScore() const { return 100; }
void BaseBubblesMode::OnExplode1BallRemoved() {}
void BaseBubblesMode::AdditionalExplodeEffect(Ball*) {}

engine::FiniteTimeAction* BaseBubblesMode::GetFirstExplodeAnim(Ball* ball, const engine::Color3B& color) {
    engine::Node* explosions = m_protocol->GetExplosionsNode();
    return engine::Sequence::create({engine::CallFunc::create([ball, color, explosions] {
                                         if (!explosions) return;
                                         // "pt1.png" ... "pt8.png" at 0.03 s a frame, tinted with the colour.
                                         engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
                                         std::vector<engine::Ref*> frames;
                                         for (int i = 1; i <= 8; ++i) {
                                             const std::string name = "pt" + std::to_string(i) + ".png";
                                             if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
                                         }
                                         if (frames.size() != 8) return;
                                         engine::Sprite* burst =
                                             engine::Sprite::createWithSpriteFrame(static_cast<engine::SpriteFrame*>(frames.front()));
                                         burst->setPosition(ball->GetSprite()->getPosition());
                                         burst->setScale(ball->GetSprite()->getScale());
                                         burst->setColor(color);
                                         explosions->addChild(burst);
                                         burst->runAction(engine::Sequence::create(
                                             {engine::Animate::create(engine::Animation::create(frames, 0.03f)),
                                              engine::RemoveSelf::create()}));
                                     }),
                                     engine::DelayTime::create(kRemovalDelay)});
}

engine::FiniteTimeAction* BaseBubblesMode::GetSecondExplodeAnim() { return engine::DelayTime::create(kRemovalDelay); }

engine::FiniteTimeAction* BaseBubblesMode::GetBurningExplodeAnimation(Ball* ball) {
    const engine::Vec2 at = ball->GetSprite()->getPosition();
    return engine::Sequence::create({engine::CallFunc::create([this, at] {
                                         m_protocol->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), at, true, 0);
                                     }),
                                     engine::DelayTime::create(kRemovalDelay)});
}

void BaseBubblesMode::SecondAnimationFinished(Ball* ball) {
    if (ball) ball->updateSprite();
}

void BaseBubblesMode::OnExplodeLastBallRemovedEnd(Ball* ball) {
    if (ball) ball->updateSprite();
    FinishRemovalTurn(RemoveAdditional());
}

void BaseBubblesMode::AnimateBabyFall(const engine::Vec2&, Ball*, const char*) {}

// --- falls ----------------------------------------------------------------------------------------

bool BaseBubblesMode::RemoveAdditionalCalc(int row, int col) {
    if (!m_floodHolds.empty()) return FloodFlat(row, col);
    Ball* ball = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!ball || ball->GetColor() == ColorEmpty || ball->m_reached) return false;
    ball->m_reached = true;
    const int d = row % 2 != 0 ? col + 1 : col - 1;
    RemoveAdditionalCalc(row - 1, col);
    RemoveAdditionalCalc(row - 1, d);
    RemoveAdditionalCalc(row + 1, col);
    RemoveAdditionalCalc(row + 1, d);
    RemoveAdditionalCalc(row, col - 1);
    RemoveAdditionalCalc(row, col + 1);
    return true;
}

bool BaseBubblesMode::FloodFlat(int row, int col) {
    if (row < 0 || row >= m_floodRows || col < 0 || col >= kColumns) return false;
    // The copy has a border of empty cells all round, so that no neighbour needs a bounds check.
    constexpr int w = kFlatWidth;
    const int start = (row + 1) * w + col + 1;
    if (!m_floodHolds[static_cast<size_t>(start)] || m_floodReached[static_cast<size_t>(start)]) return false;
    m_floodReached[static_cast<size_t>(start)] = 1;
    m_floodStack.clear();
    m_floodStack.push_back(start);
    while (!m_floodStack.empty()) {
        const int i = m_floodStack.back();
        m_floodStack.pop_back();
        const int d = (i / w - 1) % 2 != 0 ? 1 : -1;
        const int next[] = {i - w, i - w + d, i + w, i + w + d, i - 1, i + 1};
        for (int n : next) {
            const size_t k = static_cast<size_t>(n);
            if (!m_floodHolds[k] || m_floodReached[k]) continue;
            m_floodReached[k] = 1;
            m_floodStack.push_back(n);
        }
    }
    return true;
}

std::vector<Ball*> BaseBubblesMode::FindFalling(const std::vector<Ball*>& gone) {
    const auto& store = m_protocol->GetBubbles();
    // The flood runs on a flat copy of the board (which cells hold a bubble, which are reached),
    // so that its many lookups touch no bubble; a store with cells outside the board's columns
    // is flooded directly.
    bool flat = !store.empty() && store.begin()->first >= 0;
    for (const auto& [row, cols] : store) {
        if (!cols.empty() && (cols.begin()->first < 0 || cols.rbegin()->first >= kColumns)) flat = false;
    }
    m_floodRows = flat ? store.rbegin()->first + 1 : 0;
    const size_t cells = flat ? static_cast<size_t>((m_floodRows + 2) * kFlatWidth) : 0;
    m_floodGrid.assign(cells, nullptr);
    m_floodHolds.assign(cells, 0);
    m_floodReached.assign(cells, 0);
    for (const auto& [row, cols] : store) {
        for (const auto& [col, ball] : cols) {
            if (!ball) continue;
            // A bubble taken as gone neither holds nor falls: marked reached, the flood passes it by.
            const bool left = !gone.empty() && std::find(gone.begin(), gone.end(), ball) != gone.end();
            ball->m_reached = left;
            if (!flat) continue;
            const size_t i = static_cast<size_t>((row + 1) * kFlatWidth + col + 1);
            m_floodGrid[i] = ball;
            m_floodHolds[i] = ball->GetColor() != ColorEmpty && !left ? 1 : 0;
        }
    }
    auto top = store.find(0);
    if (top != store.end()) {
        std::vector<int> cols;
        for (const auto& [col, ball] : top->second) cols.push_back(col);
        for (int col : cols) RemoveAdditionalCalc(0, col);
    }
    std::vector<Ball*> falling;
    if (flat) {
        // Rows, then columns, ascending: the store's own order.
        for (size_t i = 0; i < cells; ++i) {
            Ball* ball = m_floodGrid[i];
            if (!ball) continue;
            ball->m_reached = m_floodReached[i] != 0;
            if (m_floodHolds[i] && !ball->m_reached) falling.push_back(ball);
        }
    } else {
        for (const auto& [row, cols] : store) {
            for (const auto& [col, ball] : cols) {
                if (ball && ball->GetColor() != ColorEmpty && !ball->m_reached) falling.push_back(ball);
            }
        }
    }
    m_floodGrid.clear();
    m_floodHolds.clear();
    m_floodReached.clear();
    return falling;
}

bool BaseBubblesMode::RemoveAdditional() {
    std::vector<Ball*> falling = FindFalling();
    const int n = static_cast<int>(falling.size());
    m_lastFallCount = n;
    m_fallTotal += n;
    m_protocol->DrawDeathRowSequence(m_fallTotal);
    std::vector<Ball*> spares;
    m_protocol->AllocBallsToFall(n, spares);
    std::stable_sort(falling.begin(), falling.end(), sort_by_row);
    int fell = 0;
    for (int i = 0; i < n && i < static_cast<int>(spares.size()); ++i) {
        Ball* ball = falling[static_cast<size_t>(i)];
        Ball* spare = spares[static_cast<size_t>(i)];
        ball->SetIsHint(false);
        const int gravity = m_protocol->GravityPercent();
        if (gravity > 0 && ball->GetColor() != ColorAvatar && lrand48() % 100 <= gravity && SlideUp(ball, falling)) {
            // The spare plays no fall: back to the pool at once rather than held for good.
            m_protocol->ReleaseBallToFall(spare);
            continue;
        }
        if (BallRopeManager* ropes = m_protocol->GetRopeManager()) {
            if (BallRope* rope = ropes->BallShouldFall(ball)) {
                if (!HangOnRope(ball, spare, rope)) m_protocol->ReleaseBallToFall(spare);
                continue;
            }
        }
        ++fell;
        AddScore(FallScore());
        int label = 0;
        if ((i + 1) % 7 == 0) {
            label = FallScore() * 7;
        } else if (i + 1 == n) {
            label = FallScore() * ((i + 1) % 7);
        }
        if (label > 0) {
            ball->runScoreAnimation(label);
            m_protocol->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), ball->GetSprite()->getPosition(),
                                     true, 0);
        }
        DollsBubbleManager* dolls = m_protocol->GetDollsBubbleManager();
        const bool doll = dolls && dolls->isDoll(ball);
        const char* frame = doll ? dolls->getTeddyFrameName(ball) : nullptr;
        if (dolls) dolls->BallRemoved(ball);
        if (doll) AnimateBabyFall(ball->GetSprite()->getPosition(), ball, frame);
        if (TurnBubbleManager* turns = m_protocol->GetTurnBubbleManager()) turns->BallRemoved(ball);
        BaseBubblesModeProtocol* protocol = m_protocol;
        AnimateFallingBall(ball, spare, [protocol, spare] {
            protocol->fallBubble(spare);
            protocol->ReleaseBallToFall(spare);
        });
        m_protocol->movedBubbles(spare);
    }
    bool ended = false;
    if (fell == 0 && CheckGameEnd(true)) {
        ended = true;
    } else {
        ended = CheckGameEnd(false);
        if (ended) AfterDelay(1.f, [this] { CheckGameEnd(true); });
    }
    if (n > 0) {
        PlaySound(SharedFiles::getInstance()->GetComboSound());
        if (!ended) m_protocol->DrawCombo(n);
    }
    return ended;
}

void BaseBubblesMode::RunBombGalaxy(const engine::Vec2& at, int color) {
    auto* swirl = dynamic_cast<engine::ParticleSystem*>(
        m_protocol->RunParticles(SharedFiles::getInstance()->GetGalaxyParticle(), at, true, 0));
    if (!swirl) return;
    const engine::Color3B rgb = Ball::GetColor(color);
    const engine::Color4F tint(rgb.r / 255.f, rgb.g / 255.f, rgb.b / 255.f, 1.f);
    swirl->setStartColor(tint);
    swirl->setEndColor(tint);
    swirl->setDuration(0.3f);
    swirl->setLife(0.3f);
    swirl->setLifeVar(0.05f);
    swirl->setAutoRemoveOnFinish(true);
    swirl->setScale(static_cast<float>(Diameter() / 30.0));
}

bool BaseBubblesMode::SlideUp(Ball* ball, const std::vector<Ball*>& falling) {
    const int row = ball->GetRow();
    const int col = ball->GetColumn();
    engine::log(engine::LogLevel::Debug, "BaseBubblesMode", "Processing bubble (%d, %d)", row, col);
    Ball* target = nullptr;
    bool found = false;
    for (int r = row - 1; r >= 0 && !found; --r) {
        Ball* above = m_protocol->GetBubbleAtIndex(r, col, false);
        if (!above || above->GetColor() == ColorEmpty || std::find(falling.begin(), falling.end(), above) != falling.end()) {
            continue;
        }
        found = true;
        Ball* below = m_protocol->GetBubbleAtIndex(r + 1, col, false);
        if (below && below != ball && below->GetColor() == ColorEmpty) target = below;
    }
    if (!found) {
        Ball* top = m_protocol->GetBubbleAtIndex(0, col, false);
        if (top && top->GetColor() == ColorEmpty) target = top;
    }
    // With nowhere to stick to the bubble falls as any other: left in place it would float unheld.
    if (!target) return false;
    engine::log(engine::LogLevel::Debug, "BaseBubblesMode", "Stick to bubble (%d, %d)", target->GetRow(),
                target->GetColumn());
    target->copyVisualFrom(ball, true);
    m_protocol->movedBubbles(target);
    TrackableSprite* sprite = target->GetSprite();
    const engine::Vec2 home = sprite->getPosition();
    sprite->setPosition(ball->GetSprite()->getPosition());
    sprite->runAction(engine::EaseBounceIn::create(engine::MoveTo::create(0.2f, home)));
    ball->setNone(true, true);
    return true;
}

bool BaseBubblesMode::HangOnRope(Ball* ball, Ball* spare, BallRope* rope) {
    BallRopeManager* ropes = m_protocol->GetRopeManager();
    TrackableSprite* end = ball->GetUID() == rope->GetUid1() ? rope->GetTie1() : rope->GetTie2();
    const int state = rope->GetReleased();
    bool hangs = false;
    if ((state == 1 || state == 2) && end && end->getB2Body()) {
        // The spare hangs from the rope's loose end in the bubble's place; the rope hands it on
        // when it is freed.
        // A spare's cell is off the board already, so no lookup of a cell finds it.
        spare->copyVisualFrom(ball, true);
        spare->SetBoard(m_protocol);
        end->getB2Body()->GetUserData().pointer = reinterpret_cast<uintptr_t>(spare);
        TrackableSprite* sprite = spare->GetSprite();
        sprite->setPosition(end->getPosition());
        sprite->setVisible(true);
        sprite->runAction(engine::Follow::create(end));
        m_protocol->movedBubbles(spare);
        hangs = true;
    } else {
        ropes->BallRemoved(ball);
        m_protocol->explodeBubble(ball);
    }
    if (state == 2) ropes->FreeRope(rope);
    ball->setNone(true, true);
    return hangs;
}

void BaseBubblesMode::AnimateFallingBall(Ball* ball, Ball* spare, const std::function<void()>& done) {
    spare->copyVisualFrom(ball, true);
    if (spare->GetShield() > 0) spare->SetShield(0);
    TrackableSprite* sprite = spare->GetSprite();
    sprite->setPosition(ball->GetSprite()->getPosition());
    sprite->setVisible(true);
    sprite->SetUsePhysics(true);
    if (b2Body* body = spare->GetBody()) {
        // Waking also restarts the sleep timer.
        body->SetAwake(true);
    }
    const int color = spare->GetColor();
    const bool straight = (color == ColorAvatar || color == ColorGift) && HandleAvatarFalling(spare);
    const float hold = color == ColorAvatar || color == ColorGift ? 60.f : 10.f;
    std::function<void()> finish = done;
    sprite->runAction(engine::Sequence::create({engine::CallFunc::create([spare, straight] {
                                                    b2Body* body = spare->GetBody();
                                                    if (!body) return;
                                                    if (straight) {
                                                        body->SetType(b2_dynamicBody);
                                                        body->SetLinearDamping(2.f);
                                                    } else {
                                                        pushFalling(body);
                                                    }
                                                }),
                                                engine::DelayTime::create(hold),
                                                engine::CallFunc::create([finish] { finish(); })}));
    ball->setNone(true, true);
}

bool BaseBubblesMode::HandleAvatarFalling(Ball* ball) {
    if (ball->GetColor() == ColorGift) m_protocol->FoundGift();
    return true;
}

// --- spreading water ------------------------------------------------------------------------------

void BaseBubblesMode::AfterBubblesLoaded() {
    int colours = 0;
    for (const auto& [code, count] : m_protocol->GetColorCensus()) {
        if (code >= 1 && code <= 8 && count > 0) ++colours;
    }
    m_colorsCount = colours;
    for (Ball* seed : m_protocol->GetSpreadingBalls()) {
        if (m_spreadGroups.count(seed->GetUID())) continue;
        std::vector<Ball*> stack{seed};
        std::set<Ball*> visited;
        while (!stack.empty()) {
            Ball* p = stack.back();
            stack.pop_back();
            if (!visited.insert(p).second) continue;
            if (p->GetSpreadingType() == 0) continue;
            const int r = p->GetRow();
            const int c = p->GetColumn();
            for (const auto& [nr, nc] : Cells{{r + 1, c}, {r - 1, c}, {r, c - 1}, {r, c + 1}}) {
                if (CanSpread(seed->GetSpreadingType(), nr, nc)) stack.push_back(m_protocol->GetBubbleAtIndex(nr, nc, false));
            }
            m_spreadGroups[p->GetUID()] = seed->GetUID();
        }
    }
}

bool BaseBubblesMode::CanSpread(int type, int row, int col) {
    Ball* ball = m_protocol->GetBubbleAtIndex(row, col, false);
    if (!ball) return false;
    const int own = ball->GetSpreadingType();
    return (own == 0 || own == type) && IsPlayableColor(ball->GetColor()) && !ball->GetIsSnow();
}

void BaseBubblesMode::SpreadSeeds() {
    const std::vector<Ball*> seeds = m_protocol->GetSpreadingBalls();
    std::set<int> grown;
    auto patchOf = [this](Ball* ball) {
        auto it = m_spreadGroups.find(ball->GetUID());
        return it == m_spreadGroups.end() ? -1 : it->second;
    };
    for (Ball* seed : seeds) {
        const int patch = patchOf(seed);
        if (grown.count(patch)) continue;
        const int type = seed->GetSpreadingType();
        std::vector<Ball*> stacks[4];  // right, left, down, up
        stacks[0].push_back(seed);
        std::set<Ball*> visited;
        for (;;) {
            std::vector<Ball*>* stack = nullptr;
            for (auto& s : stacks) {
                if (!s.empty()) {
                    stack = &s;
                    break;
                }
            }
            if (!stack) break;
            Ball* p = stack->back();
            stack->pop_back();
            if (visited.count(p) || grown.count(patchOf(p))) continue;
            visited.insert(p);
            if (p->GetSpreadingType() == 0) {
                m_spreadGroups[p->GetUID()] = patch;
                p->SetSpreadingType(type);
                m_protocol->RunParticles(SharedFiles::getInstance()->GetWaterSplashParticle(), p->GetSprite()->getPosition(),
                                         true, 0);
                grown.insert(patch);
                break;
            }
            const int r = p->GetRow();
            const int c = p->GetColumn();
            if (CanSpread(type, r + 1, c)) stacks[2].push_back(m_protocol->GetBubbleAtIndex(r + 1, c, false));
            if (CanSpread(type, r - 1, c)) stacks[3].push_back(m_protocol->GetBubbleAtIndex(r - 1, c, false));
            if (CanSpread(type, r, c - 1)) stacks[1].push_back(m_protocol->GetBubbleAtIndex(r, c - 1, false));
            if (CanSpread(type, r, c + 1)) stacks[0].push_back(m_protocol->GetBubbleAtIndex(r, c + 1, false));
        }
    }
}

// --- the end of the level -------------------------------------------------------------------------

bool BaseBubblesMode::CheckGameEnd(bool notify) {
    if (CheckIfLowInitRows().first != 0) return false;
    if (notify) m_protocol->OnGameEnd(true, EOnGameEndWon);
    return true;
}

void BaseBubblesMode::GameIsOver() {
    m_ifTouched = true;
    m_gameOver = true;
    const float quarter = static_cast<float>(Diameter() / 4);
    for (const auto& [row, cols] : m_protocol->GetBubbles()) {
        for (const auto& cell : cols) {
            // A named copy, not the structured binding: lambdas capture bindings only from C++20 on.
            Ball* ball = cell.second;
            if (!ball) continue;
            TrackableSprite* sprite = ball->GetSprite();
            const engine::Vec2 at = sprite->getPosition();
            engine::FiniteTimeAction* shake = engine::Repeat::create(
                engine::Sequence::create({engine::MoveTo::create(0.04f, engine::Vec2(at.x - quarter, at.y)),
                                          engine::MoveTo::create(0.04f, engine::Vec2(at.x + quarter, at.y))}),
                8);
            sprite->runAction(engine::Sequence::create({shake, engine::CallFunc::create([ball] {
                                                            if (ball->GetColor() == ColorEmpty) return;
                                                            ball->GetSprite()->SetUsePhysics(true);
                                                            if (b2Body* body = ball->GetBody()) {
                                                                body->SetAwake(true);
                                                                pushFalling(body);
                                                            }
                                                        })}));
            if (BallRopeManager* ropes = m_protocol->GetRopeManager()) ropes->BallRemoved(ball);
        }
    }
    // The cannon always exists, unlike the bubble of the first cell.
    AfterDelay(0.64f + 1.8f, [this] { m_protocol->OnGameOverAnimEnd(); });
}
