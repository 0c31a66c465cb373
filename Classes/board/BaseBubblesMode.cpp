// The rules engine's construction, aiming, firing and turn cycle: the cannon's bubbles and
// the start of each turn.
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
#include "board/BaseBubblesModeProtocol.h"
#include "board/BoardGeometry.h"
#include "board/BubblesNode.h"
#include "board/RandomLevelInitializer.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Follow.h"
#include "engine/MoveTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

namespace {
// Seconds per point of travel for a bubble 24 points across; the time shrinks as the bubble grows,
// so a shot crosses the same number of bubbles per second on any board size.
constexpr float kFlightPerPoint = 0.0012f;
}  // namespace

BaseBubblesMode::BaseBubblesMode(BaseBubblesModeProtocol* protocol, LevelInitializer* level)
    : m_level(level), m_protocol(protocol) {}

BaseBubblesMode::~BaseBubblesMode() {
    m_spreadGroups.clear();
    m_toRemove.clear();
    m_shieldedHit.clear();
}

const bool& BaseBubblesMode::GetIfTouched() const { return m_ifTouched; }
// A request to unlock is overruled while a shot flies: false then stores true.
void BaseBubblesMode::SetIfTouched(const bool& locked) { m_ifTouched = locked || ShotInFlight(); }

bool BaseBubblesMode::ShotInFlight() const {
    // The flag is needed beside the tag, because the landing step runs while its action is still
    // on the sprite; the action is needed beside the flag, because stopping it skips the step that
    // clears the flag.
    return m_shotInFlight && m_shotSprite && m_shotSprite->getActionByTag(kShotFlightTag) != nullptr;
}

double BaseBubblesMode::Diameter() const { return SharedMembers::getInstance()->m_ballDiameter; }
bool BaseBubblesMode::IsSoundOn() const { return SharedMembers::getInstance()->GetIfSound(); }
void BaseBubblesMode::PlaySound(const char* file) const {
    if (IsSoundOn() && file && *file) engine::AudioEngine::getInstance()->playEffect(file);
}

// The wait runs as an action on the cannon, so ShotBusy refuses shots until it is over, and
// stopping the cannon's actions drops `then`.
void BaseBubblesMode::AfterDelay(float seconds, const std::function<void()>& then) {
    m_protocol->GetCannon()->runAction(
        engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([then] { then(); })}));
}

// --- aiming -------------------------------------------------------------------------------------

void BaseBubblesMode::OnFingerDown() { AimAt(SharedMembers::getInstance()->m_touchPoint); }

void BaseBubblesMode::AimAt(const engine::Vec2& point) {
    if (engine::Sprite* target = m_protocol->GetTarget()) target->setPosition(point);
    // The guide is shown before the rotation is set, because SetCannonRotationPrivate hides it
    // again when the aim is held at its limit.
    if (!m_ifTouched) m_protocol->SetTargetVisibility(true);
    SetCannonRotationPrivate(point.x, point.y);
}

void BaseBubblesMode::OnFingerMove() { OnFingerDown(); }

void BaseBubblesMode::SetCannonRotationPrivate(double x, double y) {
    bool held = false;
    m_cannonRotation = BoardGeometry::AimToward(m_protocol->GetCannonPosition(),
                                                engine::Vec2(static_cast<float>(x), static_cast<float>(y)), held);
    // Held at the limit: the guide goes until the finger comes back within reach.
    if (held) m_protocol->SetTargetVisibility(false);
    m_protocol->SetCannonRotation(m_cannonRotation);
}

// --- firing -------------------------------------------------------------------------------------

void BaseBubblesMode::OnFingerUp(Ball* ball) { OnFingerUpInner(ball, -1, -1, BallCallback(), BallCallback(), true); }

// Fires by moving the landing cell's own bubble: it takes the look of the cannon's bubble, starts
// at the muzzle and flies the traced path into its cell. The group to remove is worked out here,
// before the flight, and waits in m_toRemove for the landing. The first callback is not used;
// `landed` runs after the landing step.
int BaseBubblesMode::OnFingerUpInner(Ball* ball, int x, int y, const BallCallback&, const BallCallback& landed,
                                     bool streak) {
    engine::Node* cannon = m_protocol->GetCannon();
    const bool busy = ShotBusy(ball);
    const engine::Vec2 startWorld =
        x >= 0 && y >= 0 ? engine::Vec2(static_cast<float>(x), static_cast<float>(y)) : ball->GetSprite()->getPosition();
    if (m_ifTouched || m_gameOver || busy || !BoardGeometry::WithinAim(m_cannonRotation)) {
        m_protocol->SetTargetVisibility(false);
        return 0;
    }
    m_protocol->BallFired();
    // The lock is taken before the trace and given back below if the cell found is occupied.
    m_ifTouched = true;

    // The trace, in the bubbles node's space.
    engine::Node* bubbles = m_protocol->GetBubblesNode();
    const engine::Vec2 start = BoardGeometry::ShotStart(bubbles, ball->GetSprite(), startWorld);
    const BubblesAlgorithm::Path trace = m_algorithm.TraceShot(m_protocol, m_cannonRotation, start);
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
    m_shotRow = row;
    m_shotCol = col;
    m_shotBelowCannon = SharedMembers::getInstance()->m_pathBelowCannon;

    // The cannon's bubble stays hidden until the next turn shows it again with a new look.
    ball->GetSprite()->setVisible(false);
    ball->GetSprite()->stopAllActions();
    landing->copyVisualFrom(ball, true);
    m_protocol->movedBubbles(landing);
    TrackableSprite* sprite = landing->GetSprite();
    sprite->setVisible(true);
    sprite->setPosition(start);

    m_toRemove.clear();
    m_shieldedHit.clear();
    // Shielded bubbles touching the landing cell are noted apart from the matched group.
    for (const auto& [r, c] : GetCloseBubblesIndices(row, col, 1)) {
        Ball* near = m_protocol->GetBubbleAtIndex(r, c, false);
        if (near && near->GetShield() > 0) m_shieldedHit.push_back(near);
    }
    Ball* absorber = AbsorberBeside(row, col);
    // A shot that will be swallowed matches nothing, so m_toRemove stays empty.
    if (!absorber) RemoveCalc(row, col, ball->GetColor(), true, false);

    const double d = Diameter();
    std::vector<engine::FiniteTimeAction*> flight;
    engine::Vec2 from = start;
    for (const engine::Vec2& point : path) {
        // Time follows the length of each leg, so speed is constant across bounces. For d = 48, a
        // leg of 400 points takes 0.0012 / 2 * 400 = 0.24 s; for d = 24 it takes 0.48 s.
        const float duration = static_cast<float>(static_cast<double>(kFlightPerPoint) / (d / 24) * from.distance(point));
        flight.push_back(engine::MoveTo::create(duration, point));
        from = point;
    }
    // A swallowed shot shrinks into the absorber and its cell is emptied. Position and scale are
    // put back, as the same sprite serves the cell later. These steps come before the landing step
    // that FlyShot adds, so the landing already finds the cell empty.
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
    FlyShot(sprite, std::move(flight), {engine::CallFunc::create([landed, landing] {
                if (landed) landed(landing);
            })});

    const float s = m_protocol->GetCannonInitialScale();
    // The recoil keeps the cannon busy for 0.2 s, during which ShotBusy refuses another shot.
    cannon->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, s * 1.3f, s * 0.8f), engine::ScaleTo::create(0.1f, s)}));
    if (streak) {
        if (engine::Node* trail = m_protocol->GetMotionStreak()) trail->runAction(engine::Follow::create(sprite));
    }
    return 1;
}

void BaseBubblesMode::FlyShot(engine::Node* sprite, std::vector<engine::FiniteTimeAction*> flight,
                              const std::vector<engine::FiniteTimeAction*>& after) {
    flight.push_back(engine::CallFunc::create([this] {
        // Cleared before the landing is handled; otherwise SetIfTouched(false) called from within
        // it would keep the lock on.
        m_shotInFlight = false;
        OnBallPathAnimationFinished();
    }));
    flight.insert(flight.end(), after.begin(), after.end());
    engine::Action* flightAction = engine::Sequence::create(flight);
    // The tag is set before the action runs, since ShotInFlight finds the flight only by it.
    flightAction->setTag(kShotFlightTag);
    sprite->runAction(flightAction);
    m_shotSprite = sprite;
    m_shotInFlight = true;
}

bool BaseBubblesMode::ShotBusy(Ball* ball) const {
    return m_protocol->GetCannon()->getNumberOfRunningActions() > 0 || ball->GetSprite()->getNumberOfRunningActions() > 0;
}

void BaseBubblesMode::AddScore(int points) {
    // The total is raised first, so the scene is told the new sum along with the points.
    m_score += points;
    m_protocol->ScoreAdded(points, m_score);
}

void BaseBubblesMode::ResumePlay() {
    m_gameOver = false;
    m_endPending = false;
    // Goes through SetIfTouched instead of clearing the lock directly, so a shot still in flight
    // keeps it.
    SetIfTouched(false);
}

bool BaseBubblesMode::AcceptsShot() const {
    return !m_ifTouched && !m_gameOver && !m_endPending && !ShotBusy(m_protocol->GetMyBall());
}

void BaseBubblesMode::ResetMotionStreak() {
    engine::Node* trail = m_protocol->GetMotionStreak();
    if (!trail) return;
    // Ends the follow action that the last shot put on the trail, which would otherwise pull it
    // back to the landed sprite.
    trail->stopAllActions();
    TrackableSprite* mine = m_protocol->GetMyBall()->GetSprite();
    // The cannon's bubble and the trail may sit under different parents, so the position goes
    // through world space.
    const engine::Vec2 world = mine->getParent() ? mine->getParent()->convertToWorldSpace(mine->getPosition()) : mine->getPosition();
    trail->setPosition(m_protocol->GetBubblesNode()->convertToNodeSpace(world));
}

void BaseBubblesMode::RunCannonParticlesAnimation(const std::string& file) {
    engine::Node* cannon = m_protocol->GetCannon();
    // Degrees to radians. The angle is measured from upright, hence sine for x and cosine for y:
    // at 0 the effect sits straight above the cannon, at 90 directly to its right. A cannon 90
    // points high gives a reach of 60.
    const double r = m_cannonRotation * 0.017453292;
    const double reach = cannon->getBoundingBox().size.height / 1.5;
    const engine::Vec2 at = m_protocol->GetCannonPosition() +
                            engine::Vec2(static_cast<float>(std::sin(r) * reach), static_cast<float>(std::cos(r) * reach));
    if (engine::Node* effect = m_protocol->RunParticles(file, at, false, 0)) effect->setRotation(m_cannonRotation);
}

// --- the bubble supply and the turn cycle ---------------------------------------------------------

void BaseBubblesMode::NewTurn() {
    // The order matters: SetCurrentBall hands the waiting bubble's look to the cannon, and
    // SetNextBall then overwrites the waiting bubble with a new colour.
    SetCurrentBall();
    m_protocol->GetMyBall()->GetSprite()->setVisible(true);
    SetNextBall();
}

void BaseBubblesMode::SetCurrentBall() {
    m_protocol->SetCurrentBallCalled();
    Ball* next = m_protocol->GetNextBall();
    // A colour that has died out on the board since it was drawn is replaced, so the player is not
    // given a bubble with nothing to match.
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
    // Copied before `next` takes over the look of the bubble after it; the other way round, the
    // next bubble's look would be lost.
    mine->copyVisualFrom(next, true);
    // A bubble 24 points across takes 0.2 s to move up, one of 48 points 0.1 s.
    const float flyIn = static_cast<float>(0.2 / (Diameter() / 24));
    if (afterNext) {
        next->copyVisualFrom(afterNext, true);
        TrackableSprite* sprite = next->GetSprite();
        // The place is saved before the sprite is put at its starting point, so the move ends
        // where the sprite belongs.
        const engine::Vec2 home = sprite->getPosition();
        sprite->setPosition(afterNext->GetSprite()->getPosition());
        sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.112f), engine::MoveTo::create(flyIn, home)}));
    }
    m_protocol->movedBubbles(mine);
    TrackableSprite* sprite = mine->GetSprite();
    const engine::Vec2 home = sprite->getPosition();
    sprite->setPosition(next->GetSprite()->getPosition());
    // The last step asks for the input lock to be lifted. At d = 24 that comes 0.112 + 0.2 + 0.1 =
    // 0.412 s after the turn begins.
    sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.112f), engine::MoveTo::create(flyIn, home),
                                                engine::DelayTime::create(0.1f),
                                                engine::CallFunc::create([this] { OnCurrentBallEnds(); })}));
}

// The same move up as in SetCurrentBall, but the waiting colour is kept even if the board no
// longer has it, and the bubble after next takes no part.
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
// Brings a cleared or used bubble back with a new colour. The growth starts after 0.112 s, the
// same delay as the move up in SetCurrentBall, so both begin together.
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
    // Set at once, not in the sequence: it undoes a scale left by an earlier animation before the
    // growth begins.
    sprite->setScale(base);
}
}  // namespace

void BaseBubblesMode::SetNextBall() {
    // With the super swap active, SetCurrentBall has already filled the next bubble from the one
    // after it, so the empty place is one further back.
    Ball* ball = m_protocol->GetSuperSwapIsActive() ? m_protocol->GetAfterNextBall() : m_protocol->GetNextBall();
    refill(ball, m_protocol->GetNewColor(), Diameter());
}

void BaseBubblesMode::SetNextBallMagicShoots() {
    // The cast gives null when the level is not a RandomLevelInitializer, and GetNewColorFromLvl
    // is then called with null.
    refill(m_protocol->GetNextBall(),
           m_protocol->GetNewColorFromLvl(dynamic_cast<const RandomLevelInitializer*>(m_level)), Diameter());
}

void BaseBubblesMode::OnCurrentBallEnds() {
    // Runs at the end of the move up, when the turn's outcome is known: FinishRemovalTurn may have
    // set m_endPending after starting that move, and the lock must then stay.
    if (!m_gameOver && !m_endPending) SetIfTouched(false);
}

// Walks down from row 0 and stops at the first row that is absent or holds no bubble; what lies
// below a gap is not counted. With bubbles in rows 0 to 4, playable colours only in rows 0 to 2
// and row 5 empty, the result is {3, 5}. An empty board gives {0, 0}.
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

// Ends a turn without the removal steps: the board scrolls to fit its lowest row, and the new turn
// starts only in the callback of that move. TurnEnded gets null here, where FinishRemovalTurn
// passes the cannon's bubble.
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
            // The cannon is loaded even when the level has ended, so play can resume from here.
            // The lock is set directly and m_endPending keeps OnCurrentBallEnds from lifting it;
            // ResumePlay clears both.
            m_ifTouched = true;
            m_endPending = true;
        }
    });
}

// The row count is ignored; the call goes straight to the steps that follow a move.
void BaseBubblesMode::MoveRowDown(int) { OnMoveDownEnded(nullptr); }

void BaseBubblesMode::OnMoveDownEnded(engine::Node*) {
    // The falls come first, so that NewTurn asks for its colours after them.
    const bool ended = RemoveAdditional();
    NewTurn();
    if (ended) m_ifTouched = true;
}

// Counts the colour codes 1 to 6 that still have a bubble on the board, not the bubbles
// themselves: totals of 4, 0, 2, 0, 0 and 1 give 3.
int BaseBubblesMode::RemainingColors() const {
    int count = 0;
    for (int code = 1; code <= 6; ++code) {
        if (m_protocol->GetTotalBubbles(code) > 0) ++count;
    }
    return count;
}

