/*
 * Checks a sprite that hands positions and scales set on it to hooks and moves follower nodes
 * along, and that can take its position and rotation from a box2d body instead. The fixture's
 * hooks append what they receive to two vectors, which the tests compare with the values set.
 * Followers move when a position is set on the sprite; the physics tests step the world themselves
 * and then ask the sprite where it is.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LogCapture.h"
#include "board/TrackableSprite.h"
#include "engine/AutoreleasePool.h"
#include "engine/MoveTo.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "ui/UiTest.h"

using engine::Vec2;

namespace {

class TrackableSpriteTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create("bubbles.png", 64, 64);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(0, 0, 64, 64)), "ball_1.png");
        sprite = TrackableSprite::createWithSpriteFrameName("ball_1.png");
        parent->addChild(sprite);
        sprite->SetPositionHook([this](const Vec2& p) { positions.push_back(p); });
        sprite->SetScaleHook([this](const float& s) { scales.push_back(s); });
    }

    // A ball's body of half a metre, free to fall.
    static b2Body* fallingBall(b2World& world) {
        b2BodyDef def;
        // A body is static by default and would not fall.
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        body->CreateFixture(&circle, 1.f);
        return body;
    }

    // Owned by the parent node, so it is valid only while it stays in the scene.
    TrackableSprite* sprite = nullptr;
    std::vector<Vec2> positions;
    std::vector<float> scales;
};

TEST_F(TrackableSpriteTest, AMissingFrameGivesNull) {
    engine::testing::LogCapture log;
    EXPECT_EQ(TrackableSprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("Invalid spriteFrameName: nope.png"));
    EXPECT_EQ(TrackableSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(TrackableSpriteTest, FollowersAndTheHookTrackAMoveAction) {
    engine::Node* follower = engine::Node::create();
    parent->addChild(follower);
    sprite->AddTrackerNode(follower);
    sprite->runAction(engine::MoveTo::create(1.f, Vec2(100, 200)));
    runner.advance(0.5f);
    // Followers keep up during the move, not just at its end.
    EXPECT_EQ(follower->getPosition(), sprite->getPosition());
    // 0.5 + 0.6 seconds is past the one-second move, so the exact target has been set.
    runner.advance(0.6f);
    EXPECT_EQ(follower->getPosition(), Vec2(100, 200));
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), Vec2(100, 200));
}

TEST_F(TrackableSpriteTest, AFollowerAddedTwiceMustBeDeletedTwice) {
    struct Counting : engine::Node {
        void setPosition(const Vec2& p) override {
            ++moves;
            Node::setPosition(p);
        }
        int moves = 0;
    };
    engine::RefPtr<Counting> follower(new Counting());
    // The RefPtr took its own reference; giving back the one from new leaves it the only owner.
    follower->release();
    sprite->AddTrackerNode(follower.get());
    sprite->AddTrackerNode(follower.get());
    // Leaves out any move made while the follower was being added.
    follower->moves = 0;
    sprite->setPosition(Vec2(5, 5));
    EXPECT_EQ(follower->moves, 2);
    sprite->DeleteTrackerNode(follower.get());
    sprite->DeleteTrackerNode(engine::Node::create());  // not a follower: nothing
    sprite->setPosition(Vec2(6, 6));
    // One deletion takes away one of the two entries, so this move adds one to the count: 2 + 1 =
    // 3.
    EXPECT_EQ(follower->moves, 3);
    sprite->DeleteTrackerNode(follower.get());
    sprite->setPosition(Vec2(7, 7));
    EXPECT_EQ(follower->moves, 3);
    EXPECT_TRUE(sprite->GetTrackerNodes().empty());
}

TEST_F(TrackableSpriteTest, AFollowerMayDropAndFreeAnotherWhileTheyAreMoved) {
    // The first follower, when moved, lets go of the second: it is neither moved nor read again.
    struct Dropping : engine::Node {
        void setPosition(const Vec2& p) override {
            Node::setPosition(p);
            if (!dropped) return;
            // The entry must go before the node does: removeFromParent gives up the last
            // reference, and the follower list holds plain pointers.
            sprite->DeleteTrackerNode(dropped);
            // Clearing the field first makes any later move of this node return early instead of
            // dropping the same node again.
            std::exchange(dropped, nullptr)->removeFromParent();
        }
        TrackableSprite* sprite = nullptr;
        engine::Node* dropped = nullptr;
    };
    auto* first = new Dropping();
    first->autorelease();
    engine::Node* second = engine::Node::create();
    parent->addChild(first);
    parent->addChild(second);
    sprite->AddTrackerNode(first);
    sprite->AddTrackerNode(second);
    first->sprite = sprite;
    // Set only after both are followers, so a move made while adding cannot drop the second one
    // too early.
    first->dropped = second;
    // A reference still waiting in the pool would keep the second node alive, and reading it after
    // its removal would go unnoticed.
    engine::AutoreleasePool::getInstance().drain();  // the parent alone owns the followers
    sprite->setPosition(Vec2(9, 9));
    EXPECT_EQ(sprite->GetTrackerNodes(), (std::vector<engine::Node*>{first}));
    EXPECT_EQ(first->getPosition(), Vec2(9, 9));
}

TEST_F(TrackableSpriteTest, ScaleHookGetsTheValueSetAndOnlyXForTwoValues) {
    sprite->setScale(2.f);
    sprite->setScale(3.f, 4.f);
    sprite->setScaleY(5.f);
    // The hook gets a single number with no axis: 3 is the x of the pair (3, 4), and 5 is a y
    // scale.
    EXPECT_EQ(scales, (std::vector<float>{2.f, 3.f, 5.f}));
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 5.f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3.f);
}

TEST_F(TrackableSpriteTest, UnderPhysicsThePositionComesFromTheFallingBody) {
    b2World world(b2Vec2(0.f, -10.f));
    b2Body* body = fallingBall(world);
    sprite->setB2Body(body);
    // 32 points to the metre: the placement at (320, 640) corresponds to (10, 20) in the box2d
    // world.
    sprite->setPTMRatio(32.f);

    sprite->setPosition(Vec2(320, 640));
    EXPECT_EQ(sprite->getPosition(), Vec2(320, 640)) << "plain placement: the body is not used";
    EXPECT_FLOAT_EQ(body->GetPosition().y, 0.f);

    engine::Node* follower = engine::Node::create();
    parent->addChild(follower);
    sprite->AddTrackerNode(follower);
    // Forgets the plain placement above, so that only the call made by the switch is left to
    // compare.
    positions.clear();
    sprite->SetUsePhysics(true);
    EXPECT_TRUE(sprite->GetUsePhysics());
    // Switching on carries the sprite's position over to the body, which was still at the origin.
    // Without that the sprite would jump to the body's place.
    EXPECT_NEAR(body->GetPosition().x, 10.f, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, 20.f, 1e-5);
    EXPECT_EQ(sprite->getPosition(), Vec2(320, 640)) << "switching does not move the sprite on screen";
    EXPECT_EQ(positions, (std::vector<Vec2>{Vec2(320, 640)}));

    for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 8, 1);
    EXPECT_LT(sprite->getPositionY(), 640.f);
    float x = 0, y = 0;
    sprite->getPosition(&x, &y);
    EXPECT_FLOAT_EQ(y, sprite->getPositionY());
    EXPECT_EQ(follower->getPosition(), Vec2(320, 640)) << "the body alone does not move followers";
    const engine::Rect box = sprite->getBoundingBox();
    EXPECT_NEAR(box.getMidY(), sprite->getPositionY(), 1e-3) << "the transform follows the body";

    body->SetTransform(body->GetPosition(), 3.14159265f / 2.f);
    // Box2d angles are radians counter-clockwise and the sprite's are degrees clockwise, so a
    // quarter turn of the body reads as -90.
    EXPECT_NEAR(sprite->getRotation(), -90.f, 1e-3);
    sprite->SetUsePhysics(false);
    // The body keeps its angle; with physics off the sprite reports its own rotation again, which
    // was never set.
    EXPECT_FLOAT_EQ(sprite->getRotation(), 0.f);
}

// The body moves with no setter called: the sprite's transform, asked before and after, follows it.
TEST_F(TrackableSpriteTest, UnderPhysicsTheTransformFollowsTheBodyBetweenAsks) {
    b2World world(b2Vec2(0.f, -10.f));
    b2Body* body = fallingBall(world);
    sprite->setB2Body(body);
    sprite->setPosition(Vec2(320, 640));
    sprite->SetUsePhysics(true);
    engine::Node* child = engine::Node::create();
    sprite->addChild(child);
    const float startY = sprite->convertToWorldSpace(Vec2()).y;
    // The anchor point is the spot that lands on the sprite's position, so applying the transform
    // to it must give y = 640.
    EXPECT_NEAR(sprite->getNodeToParentTransform().apply(sprite->getAnchorPointInPoints()).y, 640.f, 1e-3);

    for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 8, 1);
    body->SetTransform(body->GetPosition(), 3.14159265f / 2.f);
    const float y = sprite->getPositionY();
    // Thirty steps at gravity 10 drop the body about 1.29 metres. Passing 600 takes more than 40
    // points, so this relies on the sprite's ratio of points to metres, which this test does not
    // set.
    ASSERT_LT(y, 600.f);
    EXPECT_NEAR(sprite->getNodeToParentTransform().apply(sprite->getAnchorPointInPoints()).y, y, 1e-3);
    EXPECT_LT(sprite->convertToWorldSpace(Vec2()).y, startY - 40.f);
    // A quarter turn counter-clockwise: the sprite's right points up.
    const engine::AffineTransform turned = sprite->getNodeToParentTransform();
    // In the matrix b is the sine of the turn, 1 at ninety degrees.
    EXPECT_NEAR(turned.b, 1.f, 1e-5);
    // Children must see the body's turn as well, though nothing was set on them or on the sprite.
    EXPECT_NEAR(child->getNodeToWorldTransform().b, 1.f, 1e-5);
}

}  // namespace
