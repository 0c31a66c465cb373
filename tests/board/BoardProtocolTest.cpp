/*
 * Checks the bookkeeping a board keeps beside its cells: colour counts, lists of special bubbles,
 * lookup by id, a flat cell array, the colour draw and the nodes that follow a bubble. Tests fill
 * cells through put(), change the bubbles through their own setters and then read the board, so
 * they prove that a bubble passes its changes on to the board it is attached to. The draw tests
 * depend on the fixture having cleared the memory of earlier draws.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BoardTest.h"
#include "LogCapture.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"

namespace {

class BoardProtocolTest : public BoardTest {
protected:
    // The census rebuilt from the store, to compare with what the board keeps.
    std::map<int, int> recount() {
        // A bubble adds two codes, its colour and its second colour: a plain bubble of colour 3
        // yields {3: 1, 0: 1}.
        std::map<int, int> counts;
        for (const auto& [row, columns] : scene().GetBubbles()) {
            for (const auto& [col, ball] : columns) {
                // A detached bubble stays in its cell but must not be counted, so being in the
                // store is not enough.
                if (ball->GetBoard() != &scene()) continue;
                ++counts[ball->GetColor()];
                ++counts[ball->GetSecondaryColor()];
            }
        }
        return counts;
    }
    // Joins both of the board's maps into one. Comparing it with recount() is map equality, so a
    // code left behind with a count of zero fails too, because recount() never creates such an
    // entry.
    std::map<int, int> census() {
        std::map<int, int> all = scene().GetColorCensus();
        for (const auto& [code, n] : scene().GetOtherCensus()) all[code] += n;
        return all;
    }
};

TEST_F(BoardProtocolTest, CensusFollowsEveryChange) {
    Ball* a = put(0, 0, 1);
    Ball* b = put(0, 1, 2);
    Ball* c = put(1, 0, 9);
    EXPECT_EQ(census(), recount());
    // After these three changes a holds 2 and 0, b holds 2 and 5, and c holds 12 and 0. Code 2
    // therefore counts two bubbles and code 1 none.
    b->SetSecondaryColor(5);
    a->SetColor(2);
    c->SetColor(12);
    EXPECT_EQ(census(), recount());
    EXPECT_EQ(scene().GetTotalBubbles(2), 2);
    EXPECT_EQ(scene().GetTotalBubbles(1), 0);
    EXPECT_EQ(scene().GetColorCensus().count(1), 0u);
    // Second colour 0 counts under code 0: three bubbles, one of which has a second colour.
    EXPECT_EQ(scene().GetTotalBubbles(0), 2);
    a->setNone(false, false);
    EXPECT_EQ(census(), recount());
    // Detaching has to take both of c's codes out of the census although c is still in its cell.
    c->SetBoard(nullptr);
    EXPECT_EQ(census(), recount());
    EXPECT_EQ(scene().GetTotalBubbles(12), 0);
}

TEST_F(BoardProtocolTest, SameColourAgainKeepsCensus) {
    Ball* a = put(0, 0, 3);
    // The old colour must be taken off as the new one is added; a setter that only added would
    // give 2 here.
    a->SetColor(3);
    EXPECT_EQ(scene().GetTotalBubbles(3), 1);
}

TEST_F(BoardProtocolTest, DecrementOfUncountedCodeReportsAndKeepsCensus) {
    put(0, 0, 3);
    engine::testing::LogCapture logs;
    // No bubble carries code 4, so there is nothing to take away: the board logs it and leaves the
    // other counts alone. The capture has to exist before this call to see the message.
    scene().DeleteColor(4);
    EXPECT_TRUE(logs.contains("Bug"));
    EXPECT_EQ(scene().GetTotalBubbles(3), 1);
}

TEST_F(BoardProtocolTest, ListsFollowIceBombAndWater) {
    Ball* a = put(0, 0, 1);
    Ball* b = put(0, 1, 2);
    a->SetIceLevel(2);
    b->SetIceLevel(1);
    a->SetIsBomb(true);
    b->SetSpreadingType(1);
    // The lists keep the order in which bubbles were registered, so a comes before b.
    EXPECT_EQ(scene().GetIcedBalls(), (std::vector<Ball*>{a, b}));
    EXPECT_EQ(scene().GetBombBalls(), (std::vector<Ball*>{a}));
    EXPECT_EQ(scene().GetSpreadingBalls(), (std::vector<Ball*>{b}));
    // Adding a bubble already listed returns false and makes no second entry.
    EXPECT_FALSE(scene().AddIce(a));
    EXPECT_EQ(scene().GetIcedBalls().size(), 2u);

    // Going from level 2 to 1 is still ice, so the entry stays.
    a->SetIceLevel(1);
    EXPECT_EQ(scene().GetIcedBalls().size(), 2u);
    // Cleared bubbles leave every list.
    a->setNone(true, true);
    // The flags are the opposite of those used for a, so leaving the lists is checked with both
    // pairs of values.
    b->setNone(false, false);
    EXPECT_TRUE(scene().GetIcedBalls().empty());
    EXPECT_TRUE(scene().GetBombBalls().empty());
    EXPECT_TRUE(scene().GetSpreadingBalls().empty());
    EXPECT_EQ(a->GetIceLevel(), 0);
}

TEST_F(BoardProtocolTest, DetachingUnregistersButKeepsIdEntry) {
    Ball* a = put(0, 0, 1);
    a->SetIceLevel(1);
    const int uid = a->GetUID();
    a->SetBoard(nullptr);
    EXPECT_TRUE(scene().GetIcedBalls().empty());
    EXPECT_EQ(scene().getBallFromUID(uid), a);
    // The ice level stayed on the bubble while it was detached, so attaching it is enough to list
    // it again.
    a->SetBoard(&scene());
    EXPECT_EQ(scene().GetIcedBalls().size(), 1u);
}

TEST_F(BoardProtocolTest, NewIdIsFiledUnderBothIds) {
    Ball* a = put(0, 0, 1);
    const int old = a->GetUID();
    // Clearing with these flags gives the bubble a new id. Whoever still holds the old id must go
    // on finding the same bubble.
    a->setNone(true, true);
    EXPECT_NE(a->GetUID(), old);
    EXPECT_EQ(scene().getBallFromUID(old), a);
    EXPECT_EQ(scene().getBallFromUID(a->GetUID()), a);
    EXPECT_EQ(scene().getBallFromUID(-5), nullptr);
}

TEST_F(BoardProtocolTest, CellLookupCreatesOnlyWhenAsked) {
    EXPECT_EQ(scene().GetBubbleAtIndex(3, 4, false), nullptr);
    // A plain lookup must not leave even an empty row in the store.
    EXPECT_TRUE(scene().GetBubbles().empty());
    Ball* made = scene().GetBubbleAtIndex(3, 4, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(scene().GetBubbleAtIndex(3, 4, false), made);
    EXPECT_EQ(made->GetColor(), 0);
}

TEST_F(BoardProtocolTest, TheFlatCellsAnswerAsTheStoreDoes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> filed;
        // Whether the flat array can still answer: one cell outside columns 0 to 10, or in a
        // negative row, turns it off for the whole board.
        bool flat;
    } cases[] = {
        {"a few cells with gaps between them", {{0, 0}, {0, 10}, {2, 5}, {7, 3}}, true},
        {"a cell filed again keeps one bubble", {{1, 1}, {1, 1}, {4, 9}}, true},
        {"a cell left of the board", {{0, 4}, {3, -1}}, false},
        {"a cell right of the board", {{2, 2}, {1, 11}}, false},
        {"a row above the ceiling", {{-1, 5}, {0, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing also restores the flat cells, so a case that lost them does not affect the next
        // one.
        scene().ClearStore();
        EXPECT_TRUE(scene().HasFlatCells());
        EXPECT_EQ(scene().CellRows(), 0);
        for (const auto& [row, col] : c.filed) scene().GetBubbleAtIndex(row, col, true);
        EXPECT_EQ(scene().HasFlatCells(), c.flat);
        const auto& store = scene().GetBubbles();
        // The sweep reaches past every filed cell, so lookups off the board are compared as well.
        for (int row = -2; row < 10; ++row) {
            for (int col = -2; col < 13; ++col) {
                Ball* filed = nullptr;
                auto r = store.find(row);
                if (r != store.end() && r->second.count(col)) filed = r->second.at(col);
                EXPECT_EQ(scene().GetBubbleAtIndex(row, col, false), filed) << row << "," << col;
                if (c.flat && filed) {
                    // Cells lie row after row. The check is limited to flat boards, as a column of
                    // -1 would index into the row before.
                    EXPECT_EQ(scene().CellData()[row * BoardProtocol::kCellColumns + col], filed);
                }
            }
        }
    }
    // A lookup with creation below the last row lengthens the flat cells.
    scene().ClearStore();
    // The lowest row is 1 here; filing row 6 makes seven rows, and the bubble filed earlier must
    // survive the growth.
    put(1, 1, 2);
    Ball* low = scene().GetBubbleAtIndex(6, 3, true);
    EXPECT_EQ(scene().CellRows(), 7);
    EXPECT_EQ(scene().GetBubbleAtIndex(6, 3, false), low);
    EXPECT_EQ(scene().GetBubbleAtIndex(1, 1, false)->GetColor(), 2);
}

TEST_F(BoardProtocolTest, CellCentres) {
    scene();
    const double d = SharedMembers::getInstance()->m_ballDiameter;
    const engine::Vec2 a = scene().GetBallPosAt(0, 0);
    const engine::Vec2 b = scene().GetBallPosAt(1, 0);
    EXPECT_FLOAT_EQ(a.x, SharedMembers::getInstance()->m_boardLeftX);
    EXPECT_FLOAT_EQ(static_cast<float>(a.y), static_cast<float>(SharedMembers::getInstance()->m_boardTopY));
    // Odd rows shift right by half a diameter and lie 0.85 of one lower, so touching centres are
    // about 0.986 diameters apart (the root of 0.25 + 0.7225).
    EXPECT_NEAR(b.x - a.x, d / 2, 1e-3);
    EXPECT_NEAR(a.y - b.y, d * 0.85, 1e-3);
}

TEST_F(BoardProtocolTest, NewColorDrawsOnlyColoursOnTheBoard) {
    put(0, 0, 2);
    put(0, 1, 5);
    // Both bubbles also count under code 0 for their second colour, and a draw of 0 would fail
    // here.
    for (int i = 0; i < 50; ++i) {
        const int c = scene().GetNewColor();
        EXPECT_TRUE(c == 2 || c == 5) << c;
    }
}

TEST_F(BoardProtocolTest, NewColorAvoidsTheColourOfTwoCallsBefore) {
    put(0, 0, 2);
    put(0, 1, 5);
    put(0, 2, 6);
    int beforeLast = scene().GetNewColor();
    int last = scene().GetNewColor();
    // Only the colour of two calls ago is barred: after 2 then 5, the next draw may be 5 or 6. The
    // two variables slide along by one draw each time.
    for (int i = 0; i < 100; ++i) {
        const int c = scene().GetNewColor();
        EXPECT_NE(c, beforeLast);
        beforeLast = last;
        last = c;
    }
}

TEST_F(BoardProtocolTest, NewColorWithOneColourLeftAlwaysGivesIt) {
    Ball* a = put(0, 0, 2);
    put(0, 1, 5);
    // Recolouring removes 2, and 7 is not offered by the draw. With 5 alone left, it is repeated
    // in spite of the two-calls rule.
    a->SetColor(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scene().GetNewColor(), 5);
}

TEST_F(BoardProtocolTest, NewColorWithTwoLeftAfterDrawingOneTwiceBefore) {
    Ball* only = put(0, 0, 2);
    EXPECT_EQ(scene().GetNewColor(), 2);
    EXPECT_EQ(scene().GetNewColor(), 2);
    only->SetColor(2);
    put(0, 1, 5);
    // The colour of two calls before is 2.
    EXPECT_EQ(scene().GetNewColor(), 5);
}

TEST_F(BoardProtocolTest, NewColorOnEmptyBoardIsZero) { EXPECT_EQ(scene().GetNewColor(), 0); }

TEST_F(BoardProtocolTest, NewColorFromLevel) {
    RandomLevelInitializer level;
    EXPECT_EQ(scene().GetNewColorFromLvl(&level), 0);
    EXPECT_EQ(scene().GetNewColorFromLvl(nullptr), 0);
    // The result is one above the value held by the level: 3 gives 4.
    level.m_colors = {3};
    EXPECT_EQ(scene().GetNewColorFromLvl(&level), 4);
}

TEST_F(BoardProtocolTest, ExplodeRemovesOnlyFollowersMarkedForIt) {
    Ball* ball = put(0, 0, 1);
    engine::Node* label = engine::Node::create();
    engine::Node* tie = engine::Node::create();
    scene().GetRoot()->addChild(label);
    scene().GetRoot()->addChild(tie);
    // The first flag removes the follower on an explosion, the second on a fall.
    scene().addFollower(ball, label, true, false);
    scene().addFollower(ball, tie, false, true);
    EXPECT_EQ(ball->GetSprite()->GetTrackerNodes().size(), 2u);
    const int uid = ball->GetUID();
    // Keeps the node valid for the parent check whatever the explosion does with it.
    tie->retain();
    scene().explodeBubble(ball);
    EXPECT_TRUE(ball->GetSprite()->GetTrackerNodes().empty());
    EXPECT_EQ(tie->getParent(), scene().GetRoot());
    // Unlike detaching, an explosion drops the id entry.
    EXPECT_EQ(scene().getBallFromUID(uid), nullptr);
    EXPECT_EQ(scene().GetFollowers().count(uid), 0u);
    tie->release();
}

TEST_F(BoardProtocolTest, FallRemovesFallFollowers) {
    Ball* ball = put(0, 0, 1);
    engine::Node* tie = engine::Node::create();
    scene().GetRoot()->addChild(tie);
    // Leaving its parent could otherwise free the node before it is examined.
    tie->retain();
    scene().addFollower(ball, tie, false, true);
    scene().fallBubble(ball);
    EXPECT_EQ(tie->getParent(), nullptr);
    tie->release();
}

TEST_F(BoardProtocolTest, MovedBubblesHandsFollowersOver) {
    Ball* from = put(0, 0, 1);
    Ball* to = put(0, 1, 1);
    engine::Node* node = engine::Node::create();
    scene().GetRoot()->addChild(node);
    scene().addFollower(from, node, true, false);
    // Followers are filed by id, so the receiving bubble must take the id before the handover.
    to->SetUID(from->GetUID());
    scene().movedBubbles(to);
    EXPECT_TRUE(from->GetSprite()->GetTrackerNodes().empty());
    EXPECT_EQ(to->GetSprite()->GetTrackerNodes().size(), 1u);
    EXPECT_EQ(scene().GetFollowers().at(to->GetUID()).front().ball, to);
    scene().stopFollower(to->GetUID(), node);
    EXPECT_TRUE(to->GetSprite()->GetTrackerNodes().empty());
    // Stopping a follower under an unknown id must do nothing.
    scene().stopFollower(12345678, node);
}

}  // namespace
