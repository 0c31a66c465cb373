/*
 * Plays the level scene for board tests: it builds the nodes, managers and bubbles, answers the
 * game mode's calls and logs them in order. The constructor first writes the board's measures into
 * SharedMembers, which the bubbles are then sized by. The list m_allBalls holds the references
 * that keep bubbles alive, while the store and the fall pool point into it. Scrolling locks the
 * mode against touches, and the scrolls finished are compared with the shots fired to notice a
 * shot made before its turn.
 */
#include "FakeLevelScene.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>

#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BubbleWorld.h"
#include "board/BaseBubblesMode.h"
#include "board/BoardGeometry.h"
#include "codes/GridMeasures.h"
#include "engine/DelayTime.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/MoveTo.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sequence.h"

FakeLevelScene::FakeLevelScene() : m_world(std::make_unique<BubbleWorld>(b2Vec2(0.f, -10.f))) {
    SharedMembers* shared = SharedMembers::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    m_root = engine::Node::create();
    m_cannon = engine::Node::create();
    m_cannon->setPosition(engine::Vec2(window.width / 2.f, window.height * 0.12f));
    m_root->addChild(m_cannon.get());

    // The measures come before any bubble: makeLooseBall below reads the diameter and the cannon's
    // position. The cannon's node comes earlier still, since the ball width is asked for with it.
    shared->m_columns = kBoardColumns;
    shared->m_screenRows = 17;
    shared->m_ballDiameter = IPositioner::getInstance()->GetBallWidth(m_cannon.get());
    BoardGeometry::PlaceBoard(window.width, window.height);
    shared->m_ballToBoardRows = 8;
    m_cannonPosition = m_cannon->getPosition();

    m_bubblesNode = BubblesNode::create();
    m_dollsNode = engine::Node::create();
    m_turnsNode = engine::Node::create();
    m_explosionsNode = engine::Node::create();
    m_motionStreak = engine::Node::create();
    m_ropeBatch = engine::SpriteBatchNode::create("rope_texture.png", 29);
    m_tieBatch = engine::SpriteBatchNode::create("tie_texture.png", 29);
    for (engine::Node* node : {static_cast<engine::Node*>(m_bubblesNode.get()), m_dollsNode.get(), m_turnsNode.get(),
                               m_explosionsNode.get(), m_motionStreak.get(),
                               static_cast<engine::Node*>(m_ropeBatch.get()),
                               static_cast<engine::Node*>(m_tieBatch.get())}) {
        m_root->addChild(node);
    }
    m_dolls = std::make_unique<DollsBubbleManager>(m_dollsNode.get(), this);
    m_ropes = std::make_unique<BallRopeManager>(m_world.get(), m_ropeBatch.get(), m_tieBatch.get());
    m_turns = std::make_unique<TurnBubbleManager>(m_turnsNode.get(), this);

    // These three hang on the root, not on the bubbles node, and are not filed in the store, so
    // they neither scroll nor go when the store is cleared. BeginPlay draws new colours for the
    // first two.
    m_myBall = makeLooseBall(1);
    m_nextBall = makeLooseBall(2);
    m_boostBall = makeLooseBall(0);
}

FakeLevelScene::~FakeLevelScene() {
    // Ropes and bubbles destroy their bodies in the world, so they go first.
    m_ropes.reset();
    // The world is a member and is destroyed after this body has run, so it is still there for the
    // managers and bubbles released here.
    m_dolls.reset();
    m_turns.reset();
    m_allBalls.clear();
    m_root->removeAllChildrenWithCleanup(true);
}

Ball* FakeLevelScene::makeLooseBall(int color) {
    const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
    m_allBalls.push_back(engine::RefPtr<Ball>::adopt(new Ball(m_world.get(), m_cannonPosition.x, m_cannonPosition.y, d, d, color)));
    Ball* ball = m_allBalls.back().get();
    m_root->addChild(ball->GetSprite());
    return ball;
}

// A board bubble is entered in three places: the owning list, the bubbles node that shows it and
// the store that finds it by cell. ClearStore undoes all three.
Ball* FakeLevelScene::createBallAt(int row, int col) {
    m_allBalls.push_back(MakeCellBall(m_world.get(), row, col));
    Ball* ball = m_allBalls.back().get();
    m_bubblesNode->addBubble(ball);
    FileBall(m_store, row, col, ball);
    return ball;
}

void FakeLevelScene::ClearStore() {
    for (auto& [row, columns] : m_store) {
        for (auto& [col, ball] : columns) {
            // The bubble is detached from the board and its four sprites are taken off their
            // parents while it is surely alive; erasing it from the list may free it. The store
            // keeps the old pointers until EmptyStore, so nothing may look up a cell in between.
            ball->SetBoard(nullptr);
            for (engine::Node* s : {static_cast<engine::Node*>(ball->GetSprite()), static_cast<engine::Node*>(ball->GetUnderlaySprite()),
                                    static_cast<engine::Node*>(ball->GetSnowSprite()), static_cast<engine::Node*>(ball->GetAuraSprite())}) {
                s->removeFromParentAndCleanup(true);
            }
            auto it = std::find(m_allBalls.begin(), m_allBalls.end(), ball);
            if (it != m_allBalls.end()) m_allBalls.erase(it);
        }
    }
    EmptyStore(m_store);
}

// The score is kept as numbers for exact checks and as a log line for its order among other
// events: 30 points making 90 logs "score 30 90".
void FakeLevelScene::ScoreAdded(int points, int total) {
    m_scores.push_back(SScore{points, total});
    m_log.push_back("score " + std::to_string(points) + " " + std::to_string(total));
}

void FakeLevelScene::OnGameEnd(bool won, EOnGameEndReason reason) {
    m_gameEnds.emplace_back(won, reason);
    m_log.push_back(std::string("end ") + (won ? "won " : "lost ") + std::to_string(static_cast<int>(reason)));
}

void FakeLevelScene::MovesChanged(int movesLeft) {
    m_movesShown = movesLeft;
    m_log.push_back("moves " + std::to_string(movesLeft));
}

// The caller's flag makes this a one-time event: a second call with the same flag logs nothing.
void FakeLevelScene::light(bool& lantern, const char* name) {
    if (lantern) return;
    lantern = true;
    m_log.push_back(name);
}

void FakeLevelScene::AddMovesOrTime(int moves) {
    // The cast gives null both for another kind of mode and for no mode at all; then nothing is
    // granted or logged.
    auto* arcade = dynamic_cast<ArcadeBubblesMode*>(m_mode);
    if (!arcade) return;
    m_log.push_back("grant");
    // The moves are added before play resumes, so the mode goes on with the new count.
    arcade->SetCurrentMoves(arcade->GetCurrentMoves() + moves);
    arcade->ResumePlay();
}

void FakeLevelScene::ShowLevelLost() {
    if (m_mode) m_mode->GameIsOver();
}

bool FakeLevelScene::SwapBubbles() {
    auto* arcade = dynamic_cast<ArcadeBubblesMode*>(m_mode);
    // A swap that the mode refuses is not logged, so the log counts the swaps that took place.
    if (!arcade || !arcade->swap()) return false;
    m_log.push_back("swap");
    return true;
}

void FakeLevelScene::BeginPlay() {
    for (Ball* ball : {m_myBall, m_nextBall}) {
        ball->SetColor(GetNewColor());
        ball->updateSprite();
    }
    // Without a mode the two cannon bubbles still get their colours, but nothing is locked or
    // scrolled, so the finished scrolls stay at 0.
    if (!m_mode) return;
    m_mode->AfterBubblesLoaded();
    const bool locked = true;
    m_mode->SetIfTouched(locked);
    // The callback captures this copy, so it unlocks the mode that was locked here even if the
    // scene is given another during the scroll.
    BaseBubblesMode* mode = m_mode;
    // A scroll releases the lock when it ends; a board already in place is released at once.
    MoveBoard(m_mode->CheckIfLowInitRows().second, [mode] {
        const bool unlocked = false;
        mode->SetIfTouched(unlocked);
    });
}

// Takes idle bubbles from the pool first and makes new ones for the rest, adding them to whatever
// the output already holds. Asking for 3 with 1 idle reuses that one and grows the pool by 2.
void FakeLevelScene::AllocBallsToFall(int count, std::vector<Ball*>& out) {
    for (SPoolEntry& entry : m_fallPool) {
        if (count == 0) return;
        if (entry.inUse) continue;
        entry.inUse = true;
        entry.ball->GetSprite()->setVisible(true);
        out.push_back(entry.ball);
        --count;
    }
    const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
    for (; count > 0; --count) {
        m_allBalls.push_back(engine::RefPtr<Ball>::adopt(new Ball(m_world.get(), 0.f, 0.f, d, d, 0)));
        Ball* ball = m_allBalls.back().get();
        m_bubblesNode->addBubble(ball);
        m_fallPool.push_back(SPoolEntry{ball, true});
        out.push_back(ball);
    }
}

// The bubble stays in the pool and in the owning list; it is just marked idle, so a later request
// can take it again.
void FakeLevelScene::ReleaseBallToFall(Ball* spare) {
    ParkSpareBall(spare);
    for (SPoolEntry& entry : m_fallPool) {
        if (entry.ball == spare) entry.inUse = false;
    }
}

engine::Node* FakeLevelScene::RunParticles(const std::string& file, const engine::Vec2& at, bool inBubblesNode, int z) {
    m_particles.push_back(file);
    // The swirl is shaped by its caller, so it gets a real emitter to shape; the others are markers.
    engine::Node* effect = file == SharedFiles::getInstance()->GetGalaxyParticle()
                               ? static_cast<engine::Node*>(engine::ParticleSystemQuad::createWithTotalParticles(1))
                               : engine::Node::create();
    // The explosions node does not scroll with the bubbles, so a point on the board is converted
    // first: with the board scrolled up by 100, a y of 500 becomes 600.
    effect->setPosition(inBubblesNode ? m_bubblesNode->convertToWorldSpace(at) : at);
    // The order is set on the node that holds all the effects, so the latest call decides it for
    // those already running too.
    m_explosionsNode->setLocalZOrder(z);
    m_explosionsNode->addChild(effect);
    return effect;
}

engine::Node* FakeLevelScene::RunExplosionParticles(const std::string& file, const engine::Vec2& at, int z,
                                                    const engine::Color3B& tint) {
    engine::Node* effect = RunParticles(file, at, true, z);
    effect->setColor(tint);
    return effect;
}

void FakeLevelScene::SetCannonRotation(const float& degrees) {
    const float value = BoardGeometry::ClampAim(degrees);
    // A changed value means that the angle was beyond the reach: 80 is held at 65 and the target
    // is hidden. An angle within the reach comes back unchanged and leaves the target alone.
    if (value != degrees) SetTargetVisibility(false);
    m_cannonRotation = value;
    m_cannon->setRotation(value);
}

int FakeLevelScene::FallPoolInUse() const {
    return static_cast<int>(std::count_if(m_fallPool.begin(), m_fallPool.end(), [](const SPoolEntry& e) { return e.inUse; }));
}

void FakeLevelScene::SwitchCannon(const std::string& image, const std::function<void()>& then) {
    m_log.push_back("cannon " + image);
    // On the return to this image, a cannon bubble whose colour has no bubbles left gets a new
    // colour. Other images leave the colours as they are.
    if (image == "cannon_reg.png") {
        for (Ball* ball : {m_myBall, m_nextBall}) {
            if (GetTotalBubbles(ball->GetColor()) == 0) {
                ball->SetColor(GetNewColor());
                ball->updateSprite();
            }
        }
    }
    m_cannonImage = image;
    // The bubbles at the cannon slide out and in: 0.2 s down, 0.1 s wait, 0.2 s back.
    std::function<void()> done = then;
    // The callback runs when the half second has been played through, not during this call, and an
    // empty one is skipped.
    m_boostBall->GetSprite()->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([done] {
                                                                       if (done) done();
                                                                   })}));
}

void FakeLevelScene::MoveBoard(int row, const std::function<void()>& then) {
    const engine::Vec2 to(0.f, BoardGeometry::ScrollFor(row));
    // Counted when the scroll is asked for; m_boardMovesDone follows when it ends, so the two
    // differ while the board is moving.
    ++m_boardMoves;
    const bool locked = true;
    if (m_mode) m_mode->SetIfTouched(locked);
    // As the level scene: no scroll, and `then` decides the lock.
    if (m_bubblesNode->getPosition().distanceSquared(to) < std::ldexp(1.f, -46)) {
        // The squared distance below 2^-46 means less than 2^-23 points to go. The scroll counts
        // as done before the callback runs, so a shot fired from there is not taken for an early
        // one. The lock set above is not released on this path.
        ++m_boardMovesDone;
        if (then) then();
        return;
    }
    const float duration = BoardGeometry::ScrollTime(m_bubblesNode->getPositionY(), to.y);
    // The parameter is a reference that may be gone when the scroll ends, so the action keeps its
    // own copy.
    std::function<void()> done = then;
    BaseBubblesMode* mode = m_mode;
    m_bubblesNode->runAction(engine::Sequence::create({engine::MoveTo::create(duration, to), engine::CallFunc::create([this, done, mode] {
                                                            ++m_boardMovesDone;
                                                            // The callback runs first and the lock is released
                                                            // after it, so a lock set inside the callback does
                                                            // not last.
                                                            if (done) done();
                                                            const bool unlocked = false;
                                                            if (mode) mode->SetIfTouched(unlocked);
                                                        })}));
}

// The first shot expects 1 finished scroll, the one at the start, and the second expects 2. A
// second shot with 1 finished is counted as early. The shot itself is added after the comparison,
// which relies on the number of shots before it.
void FakeLevelScene::BallFired() {
    // Every turn ends with one scroll of the board (the start has one too); a shot fired before the
    // last one's scroll has ended, or while the board moves, was fired before its turn.
    if (m_boardMovesDone != m_shotsFired + 1 || m_bubblesNode->getNumberOfRunningActions() > 0) ++m_earlyShots;
    ++m_shotsFired;
}
