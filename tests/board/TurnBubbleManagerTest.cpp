/*
 * Checks the countdowns that TurnBubbleManager keeps by ball id: they lose one per turn, turn the
 * ball into a diamond at zero, and are dropped when the ball explodes or is no longer found under
 * its id. Turns are driven through the scene's SetCurrentBallCalled() or by calling nextTurn()
 * directly.
 */
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/Ball.h"
#include "board/TurnBubbleManager.h"

namespace {

using TurnBubbleManagerTest = BoardTest;

TEST_F(TurnBubbleManagerTest, CountsDownAndBecomesADiamond) {
    Ball* ball = put(1, 1, 4);
    ball->SetIceLevel(1);
    TurnBubbleManager* turns = scene().GetTurnBubbleManager();
    turns->addTurnBubble(ball, 3);
    // A copy, because the entry is erased at zero while its labels are still checked afterwards.
    const auto data = turns->GetTurnBubbles().at(ball->GetUID());
    EXPECT_EQ(data.label->getString(), "3");
    EXPECT_EQ(data.innerLabel->getColor(), Ball::GetColor(4));
    EXPECT_EQ(ball->GetSprite()->GetTrackerNodes().size(), 2u);
    scene().SetCurrentBallCalled();
    EXPECT_EQ(data.label->getString(), "2");
    scene().SetCurrentBallCalled();
    EXPECT_EQ(data.innerLabel->getString(), "1");
    scene().SetCurrentBallCalled();
    EXPECT_EQ(ball->GetColor(), ColorDiamond);
    EXPECT_TRUE(turns->GetTurnBubbles().empty());
    // The diamond leaves the iced list, its label stops following and shrinks away; the overlay stays.
    EXPECT_TRUE(scene().GetIcedBalls().empty());
    EXPECT_EQ(ball->GetSprite()->GetTrackerNodes().size(), 1u);
    runner.advance(0.3f);
    EXPECT_EQ(data.label->getParent(), nullptr);
    // The scene's totals move with the colour change: colour 4 loses one and the diamond gains
    // one.
    EXPECT_EQ(scene().GetTotalBubbles(ColorDiamond), 1);
    EXPECT_EQ(scene().GetTotalBubbles(4), 0);
}

TEST_F(TurnBubbleManagerTest, ExplodedOrMissingCountdownsAreDropped) {
    Ball* popped = put(0, 0, 1);
    Ball* gone = put(0, 1, 2);
    TurnBubbleManager* turns = scene().GetTurnBubbleManager();
    turns->addTurnBubble(popped, 2);
    turns->addTurnBubble(gone, 1);
    scene().explodeBubble(popped);
    EXPECT_EQ(turns->GetTurnBubbles().count(popped->GetUID()), 0u);
    gone->setNone(true, true);  // a new id: the old one no longer finds it
    scene().explodeBubble(gone);
    gone->SetUID(gone->GetUID());
    // The entry is still stored under the old id; the next turn finds no ball for it and erases
    // it.
    turns->nextTurn();
    EXPECT_TRUE(turns->GetTurnBubbles().empty());
}

TEST_F(TurnBubbleManagerTest, SecondCountdownReplacesTheFirst) {
    Ball* ball = put(0, 0, 1);
    TurnBubbleManager* turns = scene().GetTurnBubbleManager();
    turns->addTurnBubble(ball, 5);
    turns->addTurnBubble(ball, 2);
    EXPECT_EQ(turns->GetTurnBubbles().at(ball->GetUID()).turns, 2);
    // Each call attached two nodes, and replacing the entry does not detach the first pair: 2 + 2
    // = 4.
    EXPECT_EQ(ball->GetSprite()->GetTrackerNodes().size(), 4u);
}

}  // namespace
