#pragma once
// The ropes of a board: builds them, files them by bubble id and frees them when their bubbles
// leave the board. Owns every rope until it is deleted, 30 s after it was freed.
#include <map>
#include <vector>

#include "engine/Node.h"

class Ball;
class BallRope;
class BaseBubblesMode;
class TrackableSprite;
class BubbleWorld;

class BallRopeManager {
public:
    BallRopeManager(BubbleWorld* world, engine::Node* ropeNode, engine::Node* tieNode);
    ~BallRopeManager();
    BallRopeManager(const BallRopeManager&) = delete;
    BallRopeManager& operator=(const BallRopeManager&) = delete;

    void addRope(Ball* a, Ball* b);
    // The ropes of b's id (freed ones as null), or an empty list.
    const std::vector<BallRope*>& GetRopesForBall(Ball* b) const;
    // Releases b's end of its first rope (the result) and frees its other ropes.
    BallRope* BallShouldFall(Ball* b);
    void BallRemoved(Ball* b);
    void FreeRope(BallRope* rope);
    void FreeRopeBubbles(TrackableSprite* tie);

    const std::vector<BallRope*>& GetAllRopes() const { return m_allRopes; }

    // The rules engine, set by the level scene once it exists; not owned.
    BaseBubblesMode* m_mode = nullptr;

private:
    void deleteRope(BallRope* rope);

    std::vector<BallRope*> m_allRopes;
    std::map<int, std::vector<BallRope*>> m_ropesByUid;
    BubbleWorld* m_world;
    engine::Node* m_ropeNode;
    engine::Node* m_tieNode;
};
