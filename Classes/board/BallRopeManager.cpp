/*
 * Keeps each rope in an owning list and files it under the ids of both its bubbles. When a bubble
 * falls or is removed, its ropes are looked up by id, let go and passed to FreeRope, which settles
 * the bubbles hanging from them, blanks the rope in the id lists and starts a 30 second wait on
 * its first tie. deleteRope ends that wait by handing hanging spares back to the scene and
 * deleting the rope. Until then a freed rope is still in the owning list, marked by m_freed.
 */
#include "board/BallRopeManager.h"

#include <algorithm>
#include <box2d/box2d.h>

#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BaseBubblesMode.h"
#include "board/BaseBubblesModeProtocol.h"
#include "board/DollsBubbleManager.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/RefPtr.h"
#include "engine/Sequence.h"

BallRopeManager::BallRopeManager(BubbleWorld* world, engine::Node* ropeNode, engine::Node* tieNode)
    : m_world(world), m_ropeNode(ropeNode), m_tieNode(tieNode) {}

// Ropes still waiting for their delayed deletion are in this list too. Deleting one stops the
// actions on its ties, so the waiting step does not run afterwards.
BallRopeManager::~BallRopeManager() {
    for (BallRope* rope : m_allRopes) delete rope;
}

void BallRopeManager::addRope(Ball* a, Ball* b) {
    // Before the rules engine is set, the bubble's own board serves; with neither, no rope is
    // made.
    BoardProtocol* board = m_mode ? m_mode->GetProtocol() : a->GetBoard();
    if (!board) return;
    auto* rope = new BallRope(m_world, a, b, m_ropeNode, m_tieNode, board);
    m_allRopes.push_back(rope);
    m_ropesByUid[a->GetUID()].push_back(rope);
    m_ropesByUid[b->GetUID()].push_back(rope);
}

const std::vector<BallRope*>& BallRopeManager::GetRopesForBall(Ball* b) const {
    static const std::vector<BallRope*> kNone;
    auto it = m_ropesByUid.find(b->GetUID());
    return it == m_ropesByUid.end() ? kNone : it->second;
}

BallRope* BallRopeManager::BallShouldFall(Ball* b) {
    auto it = m_ropesByUid.find(b->GetUID());
    if (it == m_ropesByUid.end()) return nullptr;
    // A copy, because FreeRope blanks entries in the stored lists while this loop runs.
    const std::vector<BallRope*> ropes = it->second;
    BallRope* first = nullptr;
    for (BallRope* rope : ropes) {
        if (!rope) continue;
        // Only the first live rope can carry the falling bubble, so just this bubble's end is
        // released and the rope stays filed. With three ropes, one is returned and two are freed.
        if (!first) {
            first = rope;
            rope->BallShouldFall(b);
            continue;
        }
        rope->DestroyRope();
        FreeRope(rope);
    }
    return first;
}

void BallRopeManager::BallRemoved(Ball* b) {
    auto it = m_ropesByUid.find(b->GetUID());
    if (it == m_ropesByUid.end()) return;
    const std::vector<BallRope*> ropes = it->second;
    for (BallRope* rope : ropes) {
        if (!rope) continue;
        rope->DestroyRope();
        FreeRope(rope);
    }
}

void BallRopeManager::FreeRope(BallRope* rope) {
    if (std::find(m_allRopes.begin(), m_allRopes.end(), rope) == m_allRopes.end()) return;
    // Freed once: a second free before the delayed deletion would delete it twice.
    if (rope->m_freed) return;
    rope->m_freed = true;
    FreeRopeBubbles(rope->GetTie1());
    FreeRopeBubbles(rope->GetTie2());
    // Entries become null instead of being erased, so readers of these lists must skip nulls.
    for (auto& [uid, ropes] : m_ropesByUid) std::replace(ropes.begin(), ropes.end(), rope, static_cast<BallRope*>(nullptr));
    TrackableSprite* tie1 = rope->GetTie1();
    if (!tie1) return;
    // The rope drops its own references to the ties when deleted; these keep both sprites alive
    // until they are taken off their node.
    engine::RefPtr<TrackableSprite> first = tie1;
    engine::RefPtr<TrackableSprite> second = rope->GetTie2();
    // One step: deleting the rope stops the actions of its ties, this sequence included.
    tie1->runAction(engine::Sequence::create({
        engine::DelayTime::create(30.f),
        engine::CallFunc::create([this, rope, first, second] {
            deleteRope(rope);
            first->removeFromParentAndCleanup(true);
            if (second) second->removeFromParentAndCleanup(true);
        }),
    }));
}

void BallRopeManager::deleteRope(BallRope* rope) {
    auto it = std::find(m_allRopes.begin(), m_allRopes.end(), rope);
    if (it == m_allRopes.end()) return;
    // Leaves the owning list before the delete, so the destructor cannot delete it again.
    m_allRopes.erase(it);
    // A spare that hung from an end in a falling bubble's place goes back to the scene's pool with it.
    BaseBubblesModeProtocol* scene = m_mode ? m_mode->GetProtocol() : nullptr;
    for (TrackableSprite* tie : {rope->GetTie1(), rope->GetTie2()}) {
        if (!scene || !tie || !tie->getB2Body()) continue;
        auto* spare = reinterpret_cast<Ball*>(tie->getB2Body()->GetUserData().pointer);
        if (!spare) continue;
        // Cleared before the spare is handed back, so the anchor no longer points at a bubble that
        // the scene may reuse.
        tie->getB2Body()->GetUserData().pointer = 0;
        spare->GetSprite()->stopAllActions();
        scene->ReleaseBallToFall(spare);
    }
    delete rope;
}

// The anchor's user data holds the bubble hanging there, or null. It is left set here, since
// deleteRope reads it again to return the spare.
void BallRopeManager::FreeRopeBubbles(TrackableSprite* tie) {
    if (!tie || !tie->getB2Body()) return;
    auto* ball = reinterpret_cast<Ball*>(tie->getB2Body()->GetUserData().pointer);
    if (!ball) return;
    if (m_mode && (ball->GetColor() == ColorAvatar || ball->GetColor() == ColorGift)) m_mode->HandleAvatarFalling(ball);
    BoardProtocol* board = ball->GetBoard();
    DollsBubbleManager* dolls = board ? board->GetDollsBubbleManager() : nullptr;
    if (dolls && dolls->isDoll(ball)) {
        // Fetched before BallRemoved, while the manager still counts the bubble as a doll.
        const char* name = dolls->getTeddyFrameName(ball);
        dolls->BallRemoved(ball);
        if (m_mode) m_mode->AnimateBabyFall(ball->GetSprite()->getPosition(), ball, name);
    }
    ball->SetBoard(nullptr);
}
