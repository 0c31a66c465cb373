#pragma once
// A rope that ties two board bubbles with a chain of physics bodies, drawn as segments with a tie
// picture at each end. The ties follow their bubbles until an end is released.
#include <vector>

#include "board/TrackableSprite.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

class Ball;
class BoardProtocol;
class b2Body;
class b2Joint;
class BubbleWorld;

class BallRope {
public:
    BallRope(BubbleWorld* world, Ball* a, Ball* b, engine::Node* ropeNode, engine::Node* tieNode, BoardProtocol* board);
    // Destroys the joints and every body, and takes the segment pictures off their node.
    ~BallRope();
    BallRope(const BallRope&) = delete;
    BallRope& operator=(const BallRope&) = delete;

    // Lets x's end go: its tie stops following and its anchor falls.
    void BallShouldFall(Ball* x);
    // Lets both ends go.
    void DestroyRope();

    int GetLength() const { return m_length; }
    int GetUid1() const { return m_uid1; }
    int GetUid2() const { return m_uid2; }
    int GetReleased() const { return m_released; }
    const std::vector<b2Joint*>& GetJoints() const { return m_joints; }
    size_t GetSegmentCount() const { return m_segments.size(); }
    TrackableSprite* GetTie1() const { return m_tie1.get(); }
    TrackableSprite* GetTie2() const { return m_tie2.get(); }
    // Whether the manager has already freed the rope (it is deleted a while later).
    bool m_freed = false;

private:
    void releaseTie(TrackableSprite* tie, int uid);

    int m_length = 0;
    int m_uid1 = 0;
    int m_uid2 = 0;
    int m_released = 0;
    BoardProtocol* m_board;
    BubbleWorld* m_world;
    std::vector<b2Joint*> m_joints;
    std::vector<engine::RefPtr<TrackableSprite>> m_segments;
    engine::RefPtr<TrackableSprite> m_tie1;
    engine::RefPtr<TrackableSprite> m_tie2;
};
