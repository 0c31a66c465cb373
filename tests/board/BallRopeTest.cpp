/*
 * Checks ropes between bubbles through the scene's rope manager: their size, their release and
 * their creation by a level fill. Tests place bubbles with put, tie them with addRope, then remove
 * or drop one end and read back the rope's released state and each bubble's rope list. A freed
 * rope leaves a null slot in those lists at once, while the manager keeps the rope itself until
 * about thirty seconds of runner time have passed.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BallRopeManager.h"
#include "board/BubbleWorld.h"
#include "board/DollsBubbleManager.h"
#include "board/RandomLevelInitializer.h"

namespace {

class BallRopeTest : public BoardTest {
protected:
    BallRopeManager* ropes() { return scene().GetRopeManager(); }
};

TEST_F(BallRopeTest, LengthAndChainFollowTheCellDistance) {
    struct Case {
        int row1, col1, row2, col2, length;
    };
    const Case cases[] = {{2, 1, 2, 4, 4}, {3, 5, 4, 6, 2}, {0, 0, 0, 2, 2}};
    for (const Case& c : cases) {
        Ball* a = put(c.row1, c.col1, 1);
        Ball* b = put(c.row2, c.col2, 2);
        ropes()->addRope(a, b);
        // Ropes from earlier cases are still in the manager, so the new one is at the back.
        BallRope* rope = ropes()->GetAllRopes().back();
        EXPECT_EQ(rope->GetLength(), c.length);
        // Length 4 gives 8 segments and 9 joints: 7 between neighbouring segments and one for each
        // end.
        EXPECT_EQ(rope->GetSegmentCount(), static_cast<size_t>(2 * c.length));
        EXPECT_EQ(rope->GetJoints().size(), static_cast<size_t>(2 * c.length + 1));
        EXPECT_EQ(ropes()->GetRopesForBall(a).size(), 1u);
    }
}

TEST_F(BallRopeTest, BubbleWithoutRopesHasAnEmptyList) {
    Ball* a = put(0, 0, 1);
    EXPECT_TRUE(ropes()->GetRopesForBall(a).empty());
    // With no rope to hang on, the fall reports null.
    EXPECT_EQ(ropes()->BallShouldFall(a), nullptr);
}

TEST_F(BallRopeTest, RemovedBubbleFreesItsRopeWhichGoesThirtySecondsLater) {
    Ball* a = put(1, 1, 1);
    Ball* b = put(1, 3, 2);
    ropes()->addRope(a, b);
    BallRope* rope = ropes()->GetAllRopes().front();
    TrackableSprite* tie = rope->GetTie1();
    EXPECT_EQ(a->GetSprite()->GetTrackerNodes().size(), 1u);
    ropes()->BallRemoved(a);
    EXPECT_EQ(rope->GetReleased(), 2);
    EXPECT_EQ(tie->getB2Body()->GetType(), b2_dynamicBody);
    EXPECT_TRUE(a->GetSprite()->GetTrackerNodes().empty());
    // The other end keeps its slot, now null, so code walking this list has to skip null entries.
    EXPECT_EQ(ropes()->GetRopesForBall(b), std::vector<BallRope*>{nullptr});
    ropes()->BallRemoved(b);  // skipped: already freed
    // 29 seconds is still short of the limit; the next 1.5 bring the total to 30.5 and pass it.
    runner.advance(29.f);
    EXPECT_EQ(ropes()->GetAllRopes().size(), 1u);
    runner.advance(1.5f);
    EXPECT_TRUE(ropes()->GetAllRopes().empty());
    ropes()->FreeRope(rope);  // no longer known: nothing happens
    EXPECT_EQ(scene().GetWorld()->GetBodyCount(), static_cast<int32>(2 + 3));  // the two bubbles and the three at the cannon: the rope's bodies are gone
}

TEST_F(BallRopeTest, FallingBubbleReleasesItsFirstRopeAndFreesTheOthers) {
    Ball* a = put(1, 1, 1);
    Ball* b = put(1, 3, 2);
    Ball* c = put(2, 1, 3);
    // The order of these calls matters: the rope added first is the one the falling bubble keeps.
    ropes()->addRope(a, b);
    ropes()->addRope(a, c);
    BallRope* first = ropes()->GetAllRopes()[0];
    BallRope* second = ropes()->GetAllRopes()[1];
    EXPECT_EQ(ropes()->BallShouldFall(a), first);
    // State 1 marks the rope that goes down with its bubble, state 2 one that is freed outright.
    EXPECT_EQ(first->GetReleased(), 1);
    EXPECT_EQ(second->GetReleased(), 2);
    EXPECT_EQ(ropes()->GetRopesForBall(a), (std::vector<BallRope*>{first, nullptr}));
}

TEST_F(BallRopeTest, CopyHangingOnAReleasedEndLeavesTheBoard) {
    Ball* a = put(1, 1, 1);
    Ball* b = put(1, 3, 2);
    ropes()->addRope(a, b);
    BallRope* rope = ropes()->GetAllRopes().front();
    Ball* hanging = put(4, 4, 5);
    scene().GetDollsBubbleManager()->addDollbuble(hanging);
    // FreeRope finds the hanging bubble through the tie body's user data, so the test plants the
    // pointer there, as the integer type Box2D stores.
    rope->GetTie1()->getB2Body()->GetUserData().pointer = reinterpret_cast<uintptr_t>(hanging);
    ropes()->FreeRope(rope);
    EXPECT_EQ(hanging->GetBoard(), nullptr);
    EXPECT_FALSE(scene().GetDollsBubbleManager()->isDoll(hanging));
    EXPECT_EQ(scene().GetTotalBubbles(5), 0);
}

TEST_F(BallRopeTest, LevelRopesAreBuiltByTheFill) {
    // A fixed seed keeps drand48-family draws the same on each run.
    srand48(kSeed);
    RandomLevelInitializer level;
    level.m_rows = 3;
    level.addColor(0);
    level.addRope(0, 0, 2, 3);
    // The fill makes 3 rows, so this rope lacks an end and is dropped, leaving one.
    level.addRope(0, 0, 5, 3);  // no bubble in row 5
    level.SetLevel(&scene());
    // ASSERT ends the test here on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(ropes()->GetAllRopes().size(), 1u);
    EXPECT_EQ(ropes()->GetAllRopes().front()->GetLength(), 6);
}

}  // namespace
