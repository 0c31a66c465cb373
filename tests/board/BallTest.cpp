/*
 * Checks a board bubble one aspect at a time: its physics body, its cell and id, the atlas frames
 * it uses, and how snow, candy, bombs and shields change what is drawn. The tests put bubbles into
 * cells through the fixture, change them through setters and read back sprites, actions and scene
 * lists. A bubble is drawn by several sprites (main, underlay, snow, aura), so most checks ask
 * which of them carries the picture or the action. Where the look depends on updateSprite, it is
 * called before the frames are read, and time passes through runner.advance.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/Ball.h"
#include "engine/SpriteFrameCache.h"

namespace {

class BallTest : public BoardTest {
protected:
    // Compares the frame objects themselves and not their names, so it holds when the sprite was
    // given the very object that the cache returns for that name.
    static bool shows(engine::Sprite* sprite, const char* frame) {
        return sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
};

TEST_F(BallTest, CellBubbleHasStaticBodyWithTheGivenPhysics) {
    Ball* ball = put(2, 3, 4);
    b2Body* body = ball->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.12f);
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.1f);
    const b2Fixture* fixture = body->GetFixtureList();
    // Stops the test here if there is no fixture, since the lines below dereference it.
    ASSERT_NE(fixture, nullptr);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 2.0f);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0010);
    EXPECT_EQ(ball->GetRow(), 2);
    EXPECT_EQ(ball->GetColumn(), 3);
    // Sprite and underlay are separate nodes drawn over the same cell, so both must have the x the
    // scene gives for (2, 3).
    const engine::Vec2 at = scene().GetBallPosAt(2, 3);
    EXPECT_FLOAT_EQ(ball->GetSprite()->getPositionX(), at.x);
    EXPECT_FLOAT_EQ(ball->GetUnderlaySprite()->getPositionX(), at.x);
}

TEST_F(BallTest, BubbleWithoutCellGetsOffBoardSentinel) {
    Ball* loose = scene().GetMyBall();
    EXPECT_EQ(loose->GetRow(), Ball::kNoCell);
    EXPECT_EQ(loose->GetColumn(), Ball::kNoCell);
}

TEST_F(BallTest, IdsAreUniqueAndKeepCounting) {
    Ball* a = put(0, 0, 1);
    Ball* b = put(0, 1, 1);
    // The ids must follow each other directly, so no other bubble may be made between the two
    // puts.
    EXPECT_EQ(b->GetUID(), a->GetUID() + 1);
}

TEST_F(BallTest, AtlasFramesByCodeAndForm) {
    // The first argument is the colour code, the second the form: 1 half, 4 candy, 0 whole. Code 7
    // gives its one frame even when candy is asked for, and codes outside the table, such as 13 or
    // -1, fall back to the empty frame.
    EXPECT_STREQ(Ball::GetFrameName(3, 1), "lightblue_half.png");
    EXPECT_STREQ(Ball::GetFrameName(3, 4), "lightblue_candy.png");
    EXPECT_STREQ(Ball::GetFrameName(3, 0), "lightblue.png");
    EXPECT_STREQ(Ball::GetFrameName(7, 4), "dark.png");
    EXPECT_STREQ(Ball::GetFrameName(13, 0), "none.png");
    EXPECT_STREQ(Ball::GetFrameName(-1, 0), "none.png");
    EXPECT_EQ(Ball::GetColor(6), engine::Color3B(220, 0, 5));
    // An unknown code gives a light grey instead of reading past the colours.
    EXPECT_EQ(Ball::GetColor(99), engine::Color3B(220, 220, 220));
}

TEST_F(BallTest, SnowPutsOutWater) {
    Ball* ball = put(0, 0, 2);
    ball->SetSpreadingType(1);
    // The setter files the bubble in the scene's list. Without this check the empty list further
    // down would prove nothing.
    ASSERT_EQ(scene().GetSpreadingBalls().size(), 1u);
    ball->SetIsSnow(true);
    EXPECT_EQ(ball->GetSpreadingType(), 0);
    EXPECT_TRUE(scene().GetSpreadingBalls().empty());
    EXPECT_TRUE(shows(ball->GetSnowSprite(), "ice_spread.png"));
}

TEST_F(BallTest, CandyOfPlainColourShowsUnderlay) {
    Ball* ball = put(0, 0, 5);
    ball->SetIsCandy(true);
    ball->updateSprite();
    // The main sprite goes empty and the underlay takes over the candy picture.
    EXPECT_TRUE(shows(ball->GetSprite(), "none.png"));
    EXPECT_TRUE(ball->GetUnderlaySprite()->isVisible());
    EXPECT_TRUE(shows(ball->GetUnderlaySprite(), "green_candy.png"));

    Ball* dark = put(0, 1, 7);
    dark->SetIsCandy(true);
    dark->updateSprite();
    // Code 7 has no candy picture, so it stays on the main sprite and the underlay remains hidden.
    EXPECT_TRUE(shows(dark->GetSprite(), "dark.png"));
    EXPECT_FALSE(dark->GetUnderlaySprite()->isVisible());
}

TEST_F(BallTest, BlackHoleHidesBodyAndShowsUnderlay) {
    Ball* ball = put(0, 0, 12);
    ball->updateSprite();
    EXPECT_FALSE(ball->GetSprite()->isVisible());
    EXPECT_TRUE(shows(ball->GetUnderlaySprite(), "black_hole.png"));
}

TEST_F(BallTest, CandyBombPulsesItsUnderlay) {
    Ball* candy = put(0, 0, 1);
    candy->SetIsCandy(true);
    candy->SetIsBomb(true);
    // The pulse has to run on the sprite that carries the picture, which for candy is the
    // underlay; the main sprite must stay without it.
    EXPECT_NE(candy->GetUnderlaySprite()->getActionByTag(Ball::kBombActionTag), nullptr);
    EXPECT_EQ(candy->GetSprite()->getActionByTag(Ball::kBombActionTag), nullptr);
    EXPECT_TRUE(candy->GetAuraSprite()->isVisible());
    candy->SetIsBomb(false);
    EXPECT_EQ(candy->GetUnderlaySprite()->getActionByTag(Ball::kBombActionTag), nullptr);
    EXPECT_FALSE(candy->GetAuraSprite()->isVisible());
}

// The aura is still while hidden, then turns and pulses by a tenth of its scale each second once the
// bubble is a bomb; a bubble made a bomb again keeps one turn and one pulse.
TEST_F(BallTest, BombAuraTurnsAndPulsesOnceShown) {
    Ball* ball = put(0, 0, 1);
    engine::Sprite* aura = ball->GetAuraSprite();
    const float scale = aura->getScaleX();
    const float rotation = aura->getRotation();
    runner.advance(1.5f);
    EXPECT_EQ(aura->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(aura->getScaleX(), scale);
    EXPECT_EQ(aura->getRotation(), rotation);
    ball->SetIsBomb(true);
    runner.advance(1.f);
    // One full pulse takes two seconds: up to 1.1 times the scale after the first, back to the
    // start after the second.
    EXPECT_NEAR(aura->getScaleX(), 1.1f * scale, 0.01f * scale);
    EXPECT_NE(aura->getRotation(), rotation);
    runner.advance(1.f);
    EXPECT_NEAR(aura->getScaleX(), scale, 0.01f * scale);
    ball->SetIsBomb(false);
    ball->SetIsBomb(true);
    // Two actions are one turn and one pulse; actions left over from the first time would make it
    // more.
    EXPECT_EQ(aura->getNumberOfRunningActions(), 2u);
}

TEST_F(BallTest, ShieldShowsSnowSpriteWithEmptyFrame) {
    Ball* ball = put(0, 0, 1);
    ball->SetShield(2);
    EXPECT_TRUE(ball->GetSnowSprite()->isVisible());
    // The snow sprite is visible for the shield alone, but with an empty frame until real snow
    // gives it a picture.
    EXPECT_TRUE(shows(ball->GetSnowSprite(), "none2.png"));
    ball->SetIsSnow(true);
    EXPECT_TRUE(shows(ball->GetSnowSprite(), "ice_spread.png"));
}

TEST_F(BallTest, RecoilFromOwnPositionMovesAlongX) {
    Ball* ball = put(0, 0, 1);
    const engine::Vec2 start = ball->GetSprite()->getPosition();
    // Recoiling from its own position leaves no direction to move in, so the bubble must fall back
    // to the x axis and keep its y.
    ball->runRecoilAnimation(start);
    runner.advance(0.2f);
    EXPECT_GT(ball->GetSprite()->getPositionX(), start.x);
    EXPECT_FLOAT_EQ(ball->GetSprite()->getPositionY(), start.y);
}

TEST_F(BallTest, FollowersOfTheSpriteMoveWithIt) {
    Ball* ball = put(0, 0, 1);
    engine::Node* follower = engine::Node::create();
    scene().GetRoot()->addChild(follower);
    scene().addFollower(ball, follower, true, false);
    // No time passes here: setting the position alone must carry the followers along.
    ball->GetSprite()->setPosition(engine::Vec2(10.f, 20.f));
    EXPECT_EQ(follower->getPosition(), engine::Vec2(10.f, 20.f));
    EXPECT_EQ(ball->GetSnowSprite()->getPosition(), engine::Vec2(10.f, 20.f));
}

TEST_F(BallTest, CopyTakesStateButNotAvatar) {
    Ball* source = put(0, 0, 3);
    source->SetIceLevel(2);
    source->SetIsSlime(true);
    source->SetAvatarFrameName("teddy2");
    Ball* copy = put(0, 1, 1);
    copy->copyVisualFrom(source, true);
    // The id is copied too, so after this call two bubbles on the board share one id.
    EXPECT_EQ(copy->GetUID(), source->GetUID());
    EXPECT_EQ(copy->GetColor(), 3);
    EXPECT_EQ(copy->GetIceLevel(), 2);
    EXPECT_TRUE(copy->GetIsSlime());
    EXPECT_TRUE(copy->GetAvatarFrameName().empty());
    EXPECT_TRUE(shows(copy->GetSprite(), "lightblue.png"));
}

}  // namespace
