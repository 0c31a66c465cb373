// The arcade rules' boosts: arming, the boost shots (sniper, fireball, bomb, multicolour, death
// row, armageddon) and the swap.
#include "board/ArcadeBubblesMode.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/ArcadeBubblesModeProtocol.h"
#include "board/Ball.h"
#include "board/BoardGeometry.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/Boost.h"
#include "board/BubblesNode.h"
#include "codes/BoostTable.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr float kPerPoint = 0.0012f;
}  // namespace

// --- firing and boosts ----------------------------------------------------------------------------

void ArcadeBubblesMode::OnFingerUp(Ball* ball) {
    // A shot after the level has ended waits for the scene's decision (more shots, or the end).
    if (m_endPending) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    // An armed boost gives one shot. Once m_boostFired is set, a further release just hides the
    // sight, so a boost that is still playing cannot be fired again.
    if (m_currentBoost != BoostNone && m_boostFired) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    // The table row's kind of shot picks the path, not the boost's type, so types whose rows share
    // a kind also share the code below.
    switch (ArmedRow().shot) {
        case BoostShot::Plain:
            BaseBubblesMode::OnFingerUp(ball);
            break;
        case BoostShot::PassThrough:
            m_arcadeProtocol->FireballReleased();
            FireBallFingerUp();
            break;
        case BoostShot::Sniper:
            SniperFingerUp();
            break;
        case BoostShot::Multicolour:
            MultiColorFingerUp();
            break;
        case BoostShot::ShotColour:
            DeathRowFingerUp();
            break;
        case BoostShot::Bomb: {
            engine::Vec2 from = m_protocol->GetCottonPosition();
            // One negative coordinate is enough to count as no position, so (-1, 200) also makes
            // the shot start from the loaded bubble's sprite.
            if (from.x < 0 || from.y < 0) from = m_protocol->GetMyBall()->GetSprite()->getPosition();
            // The landing callback runs later and holds this plain pointer, so the arcade scene
            // has to outlive the flight.
            ArcadeBubblesModeProtocol* arcade = m_arcadeProtocol;
            // The bomb flies as a bomb and lands as the bubble of its colour.
            ShootBoostBubble(from, m_protocol->GetMyBall()->GetColor(), [arcade](Ball* landed) {
                landed->updateSprite();
                arcade->BombShotLanded(landed);
            }, true);
            break;
        }
        // An instant boost bursts while it is being armed (FireInstant), so a release has nothing
        // to launch.
        case BoostShot::None:
        case BoostShot::Instant:
            m_protocol->SetTargetVisibility(false);
            break;
    }
}

const BoostRow& ArcadeBubblesMode::ArmedRow() const { return BoostRowOrPlain(m_currentBoost); }

void ArcadeBubblesMode::MultiColorFingerUp() { ShootBoostBubble(m_protocol->GetCannon()->getPosition(), ColorMulti); }

void ArcadeBubblesMode::DeathRowFingerUp() {
    // The shot takes the colour of the loaded bubble, where the multicolour shot brings a colour
    // of its own.
    ShootBoostBubble(m_protocol->GetCannon()->getPosition(), m_protocol->GetMyBall()->GetColor());
}

// The common shot of the boosts that fly and come to rest in a cell. The boost bubble is
// recoloured and sent through the ordinary shot code; `landed` is handed on to that code, and
// `flyAsPicture` keeps the boost's own frame on the bubble in flight.
void ArcadeBubblesMode::ShootBoostBubble(const engine::Vec2& from, int color, const BallCallback& landed,
                                         bool flyAsPicture) {
    Ball* boost = m_protocol->GetBoostBall();
    boost->SetColor(color);
    const int fired = OnFingerUpInner(boost, static_cast<int>(from.x), static_cast<int>(from.y), {}, landed, false);
    // Any result but 1 leaves m_boostFired unset and the cancel button in place: the boost stays
    // armed and can be aimed again or cancelled.
    if (fired == 1) {
        m_boostFired = true;
        engine::SpriteFrame* picture = boost->GetSprite()->getSpriteFrame();
        // m_shotRow and m_shotCol must already name this shot's cell, so the lookup has to come
        // after OnFingerUpInner. With no frame or no bubble there, the shot simply keeps its usual
        // picture.
        Ball* shot = m_protocol->GetBubbleAtIndex(m_shotRow, m_shotCol, false);
        if (flyAsPicture && picture && shot) shot->GetSprite()->setSpriteFrame(picture);
        m_protocol->HideCottonFromCannon();
        m_arcadeProtocol->HideCancelBoost();
    }
}

// Arms a boost that waits for a release. All refusals come before the first change, so false means
// that nothing was paid and nothing on screen was switched. Paid with a count of 3 it leaves 2,
// and a cancel brings back 3; armed free with a count of 0 it leaves 0.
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
        // The notice goes out before the count is lowered, so a listener that reads the count here
        // still finds the old number.
        m_arcadeProtocol->BoostInventoryChanged("Decrease", 1, count->GetType(), "LevelUse");
        count->SetCount(n - 1);
    }
    // This has to come before SwitchCannon, which reads the armed row to decide about the sight.
    SetCurrentBoost(type);
    // Remembered for RefundArmedBoost, which gives back a count just for a boost that was paid
    // for.
    m_boostPaid = !free;
    Ball* boost = m_protocol->GetBoostBall();
    const BoostRow* row = FindBoostRow(type);
    // A type with no row, no frame name or no loaded frame keeps the picture the boost bubble
    // already has.
    if (const char* frame = row ? row->shotFrame : nullptr) {
        if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            boost->GetSprite()->setSpriteFrame(f);
        }
    }
    SwitchCannon(cannonImage);
    // The sight is set after SwitchCannon because that call puts the standard one back for a boost
    // whose row has its own. In the other order the boost's sight would be lost at once.
    m_protocol->SwitchEyesight(sightImage.empty() ? SharedFiles::getInstance()->GetTargetImage() : sightImage);
    // Sent last, when the boost bubble, the cannon and the sight have all been switched.
    m_arcadeProtocol->BoostArmed(type);
    return true;
}

bool ArcadeBubblesMode::Arm(BoostTypes type, bool free) {
    auto it = m_boosts.find(type);
    const BoostRow* row = FindBoostRow(type);
    // A type missing from m_boosts is passed on as a null count, which SetCommon refuses; find()
    // also keeps the lookup from adding an entry. An empty sight name makes SetCommon take the
    // standard target image.
    return SetCommon(type, it == m_boosts.end() ? nullptr : it->second, free, row && row->cannon ? row->cannon : "",
                     row && row->sight ? row->sight : "");
}

// The entry for callers that hold just a type. Kinds that wait for a release go through Arm, while
// an instant one fires here and now, needing and spending one count whatever `free` says.
bool ArcadeBubblesMode::ArmBoost(BoostTypes type, bool free) {
    const BoostRow* row = FindBoostRow(type);
    if (!row) return false;
    switch (row->shot) {
        // These kinds have no boost shot behind them, so there is nothing to arm.
        case BoostShot::Plain:
        case BoostShot::None:
            return false;
        case BoostShot::Instant:
            return FireInstant(type);
        case BoostShot::PassThrough:
        case BoostShot::Sniper:
        case BoostShot::ShotColour:
        case BoostShot::Multicolour:
        case BoostShot::Bomb:
            return Arm(type, free);
    }
    return false;
}

// The named setters just fix the type; every check and payment happens in SetCommon.
bool ArcadeBubblesMode::setBomb(bool free) { return Arm(BoostBomb, free); }
bool ArcadeBubblesMode::setSuperBomb(bool free) { return Arm(BoostSuperBomb, free); }
bool ArcadeBubblesMode::setFireBall(bool free) { return Arm(BoostFireball, free); }
bool ArcadeBubblesMode::setMulticolor(bool free) { return Arm(BoostMulticolor, free); }
bool ArcadeBubblesMode::setDeathRow(bool free) { return Arm(BoostDeathRow, free); }
bool ArcadeBubblesMode::setSniper(bool free) { return Arm(BoostSniper, free); }

bool ArcadeBubblesMode::cancelActiveBoost() {
    // A fired boost is spent: refunding it while its shot still plays would give it twice.
    if (m_currentBoost == BoostNone || m_boostFired) return false;
    // Done while m_currentBoost still names the armed type: SwitchCannon looks at that type's row
    // to see whether the standard sight must return.
    SwitchCannon("cannon_reg.png");
    const BoostTypes type = m_currentBoost;
    // The refund has to precede SetCurrentBoost, since it gives nothing once no boost is armed.
    // The notice is sent when a count really rose, and here, unlike in SetCommon, after the
    // change; cancelling a free boost sends none.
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
    // Cleared whatever the outcome, so a second call before the boost is cleared cannot pay the
    // count back again.
    m_boostPaid = false;
    return refunded;
}

void ArcadeBubblesMode::pophalf() {}

void ArcadeBubblesMode::AimAt(const engine::Vec2& point) {
    if (ArmedRow().shot == BoostShot::Sniper) {
        m_sniperMoved = false;
        m_sniperDownPoint = point;
    }
    BaseBubblesMode::AimAt(point);
}

void ArcadeBubblesMode::OnFingerMove() {
    if (ArmedRow().shot == BoostShot::Sniper) {
        // The distance is squared, so the finger must travel more than 10 points; a move of 6
        // across and 8 up gives exactly 100 and does not count yet.
        if (!m_sniperMoved && m_sniperDownPoint.distanceSquared(SharedMembers::getInstance()->m_touchPoint) > 100.f) {
            m_sniperMoved = true;
        }
        AimAt(SniperPoint());
        return;
    }
    BaseBubblesMode::OnFingerMove();
}

engine::Vec2 ArcadeBubblesMode::SniperPoint() const {
    engine::Vec2 point = SharedMembers::getInstance()->m_touchPoint;
    // Once the finger has moved the sniper aims one and a half bubbles above it, so that the
    // finger hides nothing.
    if (m_sniperMoved) point.y += static_cast<float>(1.5 * Diameter());
    return point;
}

void ArcadeBubblesMode::SniperFingerUp() {
    SharedMembers* shared = SharedMembers::getInstance();
    const double d = Diameter();
    const engine::Vec2 point = SniperPoint();
    // Aiming is allowed up to half a bubble above the board's top: with a top at 800 and a
    // diameter of 40, a point at 819 passes and one at 820 is refused.
    if (m_ifTouched || m_gameOver || !(point.y < shared->m_boardTopY + d / 2)) {
        m_protocol->SetTargetVisibility(false);
        return;
    }
    SetIfTouched(true);
    BubblesNode* bubbles = m_protocol->GetBubblesNode();
    // The point is turned into the bubbles' own space first, because the cells are laid out there.
    const BoardGeometry::Cell cell = BoardGeometry::NearestCell(bubbles->convertToNodeSpace(point));
    Ball* b = m_protocol->GetBubbleAtIndex(cell.row, cell.col, false);
    // An empty cell or a bubble without a matchable colour is no target. The touch lock taken
    // above must be given back here, or the board would stay locked; m_boostFired is not yet set,
    // so the sniper stays armed.
    if (!b || !IsMatchableColor(b->GetColor())) {
        SetIfTouched(false);
        m_protocol->SetTargetVisibility(false);
        return;
    }
    m_boostFired = true;
    // The shot goes to the centre of the bubble found, not to the point aimed at, and the sight
    // jumps there as well.
    const engine::Vec2 target = bubbles->convertToWorldSpace(b->GetSprite()->getPosition());
    if (engine::Sprite* sight = m_protocol->GetTarget()) sight->setPosition(target);
    TrackableSprite* boostSprite = m_protocol->GetBoostBall()->GetSprite();
    boostSprite->setVisible(false);
    boostSprite->stopAllActions();
    // Both lists outlast a shot. They are emptied so that this one takes just the chosen bubble.
    m_shieldedHit.clear();
    m_toRemove.clear();
    m_toRemove.push_back(b);
    // The soap bubble grows at the sniper figure and flies to the bubble. It goes to the layer that
    // holds the cannon's nodes: a sprite batch of another picture would refuse it, and the shot
    // would never arrive.
    engine::Node* host = boostSprite->getParent() ? boostSprite->getParent()->getParent() : nullptr;
    host = host ? host->getParent() : nullptr;
    // If the chain of three parents breaks off anywhere, the explosions' node carries the soap
    // bubble.
    if (!host) host = m_protocol->GetExplosionsNode();
    engine::Sprite* soap = engine::Sprite::create("bubbleSoap.png");
    soap->setPosition(m_arcadeProtocol->GetBubbleSoapSniperPosition());
    soap->setScale(0.f);
    host->addChild(soap);
    m_arcadeProtocol->SniperSoapStarted(soap);
    // The floor of 1 keeps the scale below from dividing by zero. The soap grows to one and a half
    // bubbles: a picture 120 wide at a diameter of 40 ends at scale 0.5.
    const float width = std::max(1.f, soap->getContentSize().width);
    ArcadeBubblesModeProtocol* arcade = m_arcadeProtocol;
    // The arrival notice stands before RemoveSelf, so the scene gets the soap bubble while it is
    // still attached.
    FlyShot(soap,
            {engine::ScaleTo::create(0.2f, static_cast<float>(1.5 * d / width)), engine::MoveTo::create(0.5f, target)},
            {engine::CallFunc::create([arcade, soap] { arcade->SniperSoapArrived(soap); }), engine::RemoveSelf::create()});
    m_arcadeProtocol->HideCancelBoost();
}

void ArcadeBubblesMode::SwitchCannon(const std::string& image) {
    // This reads the boost armed at the moment of the call, so callers must order it around
    // SetCurrentBoost: after it when arming, before it when cancelling.
    if (ArmedRow().sight) m_protocol->SwitchEyesight(SharedFiles::getInstance()->GetTargetImage());
    m_arcadeProtocol->HideCancelBoost();
    m_protocol->SwitchCannon(image, [this] { OnCurrentBallEnds(); });
}

void ArcadeBubblesMode::FireBallFingerUp() {
    // Refused before BallFired and m_boostFired, so a release outside the aiming angles leaves the
    // fireball armed.
    if (m_ifTouched || m_gameOver || !BoardGeometry::WithinAim(m_cannonRotation)) {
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
    // Beyond the start, each path point is paired in order with one entry of m_toRemove. With
    // three bubbles burnt, the path has five points (start, three bubbles, end), the list has four
    // entries (three bubbles and the fireball's copy), and the loop below makes four calls of
    // RemoveBalls.
    std::vector<engine::Vec2> path{start};
    m_shieldedHit.clear();
    m_toRemove.clear();
    m_removeIndex = 0;
    // It burns every bubble it passes, so it takes the trace's steps but not its rest or bounces;
    // only a black hole stops it on the board.
    Ball* hole = nullptr;
    m_algorithm.PassThrough(m_protocol, m_cannonRotation, start, [&](const engine::Vec2& point, Ball* b) {
        if (!b) return true;
        // The trace may report a bubble more than once. A repeat would add a second entry and a
        // second point for it, so just the first meeting counts.
        if (IsMatchableColor(b->GetColor()) && std::find(m_toRemove.begin(), m_toRemove.end(), b) == m_toRemove.end()) {
            m_toRemove.push_back(b);
            path.push_back(point);
        } else if (b->GetColor() == ColorAbsorber) {
            hole = b;
        }
        // False ends the trace, so bubbles behind a black hole are not burnt.
        return !hole;
    });
    // Read after the trace. This end point has no bubble; its entry in m_toRemove is the
    // fireball's copy, added below.
    path.push_back(shared->m_pathPoint);

    boostSprite->setVisible(false);
    boostSprite->stopAllActions();
    std::vector<Ball*> copies;
    m_protocol->AllocBallsToFall(1, copies);
    // Relies on the pool having handed out the one copy asked for.
    Ball* f = copies.front();
    m_fireBall = f;
    f->setNone(true, true);
    TrackableSprite* fs = f->GetSprite();
    if (engine::SpriteFrame* frame = boostSprite->getSpriteFrame()) fs->setSpriteFrame(frame);
    fs->setPosition(start);
    fs->setVisible(true);
    f->SetColor(-1);
    // Last in the list, so the copy's turn comes at the end of the path, after all the burnt
    // bubbles.
    m_toRemove.push_back(f);
    PlaySound(SharedFiles::getInstance()->GetDragonRoarSound());

    std::vector<engine::FiniteTimeAction*> flight;
    engine::Vec2 from = start;
    for (size_t i = 0; i < path.size(); ++i) {
        // The time follows the length of the leg, which keeps the speed even over short and long
        // gaps. The first leg runs from the start to itself and takes no time.
        const float duration = static_cast<float>(static_cast<double>(kPerPoint) / (d / 24) * from.distance(path[i]));
        flight.push_back(engine::MoveTo::create(duration, path[i]));
        from = path[i];
        // The start has no entry in m_toRemove; a removal here would put every later one a step
        // too early.
        if (i == 0) continue;
        if (i + 1 == path.size() && hole) {
            // The copy shrinks to nothing inside the hole. Its scale is noted now and put back
            // after the removal, because the copy comes from a pool and its next user would
            // otherwise be invisible.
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
    FlyShot(fs, std::move(flight), {engine::CallFunc::create([arcade, fs] { arcade->FireballFlightEnded(fs); })});
    m_arcadeProtocol->HideCancelBoost();
    m_arcadeProtocol->FireballFlightStarted(fs);
}

bool ArcadeBubblesMode::armaggedon() { return FireInstant(BoostArmageddon); }

bool ArcadeBubblesMode::FireInstant(BoostTypes type) {
    if (m_ifTouched || m_currentBoost != BoostNone || m_endPending) return false;
    auto it = m_boosts.find(type);
    Boost* count = it == m_boosts.end() ? nullptr : it->second;
    if (!count || count->GetCount() <= 0) return false;
    int total = 0;
    for (int code = 1; code <= 8; ++code) total += m_protocol->GetTotalBubbles(code);
    // A tenth of the bubbles beyond the first two, rounded down: 52 give 5, 21 give 1, and 11 or
    // fewer give 0, which refuses the boost.
    int k = static_cast<int>((total - 2) * 0.1);
    if (k <= 0) return false;
    // The census also counts second colours: never ask for more bubbles than the board has.
    const auto& store = m_protocol->GetBubbles();
    int eligible = 0;
    for (const auto& [row, cols] : store) {
        for (const auto& [col, b] : cols) eligible += b && IsMatchableColor(b->GetColor()) ? 1 : 0;
    }
    // The drawing loop below ends when it holds k different matchable bubbles; with k above their
    // number it would never finish.
    k = std::min(k, eligible);
    if (k <= 0) return false;
    SetIfTouched(true);
    // Paid for after the last refusal, so a board with too few bubbles costs nothing.
    count->SetCount(count->GetCount() - 1);
    SetCurrentBoost(type);
    // Armed and fired in one: nothing is left to cancel.
    m_boostFired = true;
    m_shieldedHit.clear();
    m_toRemove.clear();
    while (static_cast<int>(m_toRemove.size()) < k) {
        // A draw may bring an empty cell, an unmatchable bubble or one already listed; such a draw
        // is dropped and repeated.
        Ball* b = DrawStoreCell();
        if (b && IsMatchableColor(b->GetColor()) && std::find(m_toRemove.begin(), m_toRemove.end(), b) == m_toRemove.end()) {
            m_toRemove.push_back(b);
        }
    }
    // No bubble flies, so the turn goes straight to the step that follows a shot's flight, with
    // the victims already listed.
    OnBallPathAnimationFinished();
    return true;
}

bool ArcadeBubblesMode::swap() {
    if (m_ifTouched || m_currentBoost != BoostNone || m_endPending) return false;
    // Locked before the delay, so that no shot or boost can start between the request and the
    // exchange.
    SetIfTouched(true);
    Ball* next = m_protocol->GetNextBall();
    next->GetSprite()->runAction(engine::Sequence::create({engine::DelayTime::create(0.15f), engine::CallFunc::create([this] {
                                                              PlaySound(SharedFiles::getInstance()->GetBallApearSound());
                                                              // Both bubbles are fetched when the delay is over
                                                              // rather than held across it.
                                                              Ball* nextBall = m_protocol->GetNextBall();
                                                              Ball* mine = m_protocol->GetMyBall();
                                                              // Saved before the next bubble is overwritten; the
                                                              // loaded bubble receives these last.
                                                              const int color = nextBall->GetColor();
                                                              const int second = nextBall->GetSecondaryColor();
                                                              // Under the super swap the three bubbles turn round.
                                                              Ball* afterNext = m_protocol->GetSuperSwapIsActive()
                                                                                    ? m_protocol->GetAfterNextBall()
                                                                                    : nullptr;
                                                              // The order keeps each look until it has been
                                                              // copied. With 1 loaded, 2 next and 3 after it, the
                                                              // super swap gives the next place 3, the place after
                                                              // it 1 and the cannon 2; a plain swap just exchanges
                                                              // 1 and 2.
                                                              nextBall->copyVisualFrom(afterNext ? afterNext : mine, true);
                                                              nextBall->runScaleAnimation(0.7f, 0.1f);
                                                              if (afterNext) {
                                                                  afterNext->copyVisualFrom(mine, true);
                                                                  afterNext->runScaleAnimation(0.7f, 0.1f);
                                                              }
                                                              mine->SetColor(color);
                                                              mine->SetSecondaryColor(second);
                                                              mine->updateSprite();
                                                              // The growth is measured from the base scale, so a
                                                              // scale left by another animation has no effect.
                                                              // Just this sprite's sequence reports the end, so
                                                              // OnCurrent1BallEnds runs once whether two or three
                                                              // bubbles change.
                                                              const float base = static_cast<float>(mine->GetBaseScale());
                                                              mine->GetSprite()->setScale(0.7f * base);
                                                              mine->GetSprite()->runAction(engine::Sequence::create(
                                                                  {engine::ScaleTo::create(0.1f, base),
                                                                   engine::CallFunc::create([this] { OnCurrent1BallEnds(); })}));
                                                          })}));
    return true;
}

