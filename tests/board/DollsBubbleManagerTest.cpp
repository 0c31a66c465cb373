/*
 * Runs the doll manager on a scene without a screen. One test takes two bubbles from marking
 * through an explosion to a full clear, the other watches a blink over time.
 */
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/Ball.h"
#include "board/DollsBubbleManager.h"

namespace {

using DollsBubbleManagerTest = BoardTest;

TEST_F(DollsBubbleManagerTest, DollsFollowAndGo) {
    DollsBubbleManager* dolls = scene().GetDollsBubbleManager();
    Ball* a = put(0, 0, 1);
    Ball* b = put(0, 1, 2);
    // The lookup gives null for a bubble that is no doll, so the std::string below may be built
    // only once `a` is marked.
    EXPECT_EQ(dolls->getTeddyFrameName(a), nullptr);
    dolls->addDollbuble(a);
    dolls->addDollbuble(b);
    EXPECT_EQ(dolls->getAllDolls(), 2);
    const std::string name = dolls->getTeddyFrameName(a);
    EXPECT_TRUE(name == "teddy" || name == "teddy1" || name == "teddy2");
    EXPECT_EQ(a->GetSprite()->GetTrackerNodes().size(), 1u);
    scene().explodeBubble(a);
    EXPECT_FALSE(dolls->isDoll(a));
    EXPECT_EQ(dolls->getAllDolls(), 1);
    dolls->clear();
    EXPECT_EQ(dolls->getAllDolls(), 0);
    EXPECT_TRUE(b->GetSprite()->GetTrackerNodes().empty());
    EXPECT_EQ(scene().getDollsNode()->getChildren().front()->getChildrenCount(), 0u);
}

TEST_F(DollsBubbleManagerTest, BlinkRepeats) {
    DollsBubbleManager* dolls = scene().GetDollsBubbleManager();
    engine::Sprite* sprite = engine::Sprite::create();
    scene().GetRoot()->addChild(sprite);
    dolls->runRandomBlink(sprite);
    runner.advance(20.f);
    // After 20 seconds a single running action shows that blinks neither stop nor pile up.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

}  // namespace
