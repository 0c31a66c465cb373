/*
 * Checks how a sprite trades its position with a Box2D body and passes its moves on to follower
 * nodes and hooks.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/RefPtr.h"
#include "ui/TrackableSprite.h"

namespace {

class TrackableSpriteTest : public GameTest {
protected:
    engine::RefPtr<TrackableSprite> sprite = TrackableSprite::create();
};

TEST_F(TrackableSpriteTest, SwitchingToPhysicsKeepsThePlaceOnScreen) {
    b2World world(b2Vec2(0.f, -10.f));
    b2BodyDef def;
    def.position.Set(1.f, 1.f);
    b2Body* body = world.CreateBody(&def);
    sprite->setB2Body(body);
    sprite->setPTMRatio(40.f);
    sprite->setPosition(engine::Vec2(100.f, 200.f));
    // The body starts at (1, 1) and is moved to the sprite, not the other way round: at 40 points
    // per metre, (100, 200) becomes (2.5, 5).
    sprite->SetUsePhysics(true);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 5.f);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 100.f);
    body->SetTransform(b2Vec2(3.f, 4.f), 0.f);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 160.f);
    // Leaving physics keeps the body's last place: 3 * 40 = 120.
    sprite->SetUsePhysics(false);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 120.f);
}

TEST_F(TrackableSpriteTest, FollowersAndHooks) {
    engine::RefPtr<engine::Node> follower = engine::Node::create();
    std::vector<engine::Vec2> moves;
    std::vector<float> scales;
    sprite->m_positionHook = [&](const engine::Vec2& p) { moves.push_back(p); };
    sprite->m_scaleHook = [&](const float& s) { scales.push_back(s); };
    sprite->AddTrackerNode(follower.get());
    // Added twice, the follower is held twice, but the hook still fires once per move. One delete
    // takes away one entry.
    sprite->AddTrackerNode(follower.get());
    sprite->setPosition(engine::Vec2(5.f, 6.f));
    EXPECT_EQ(follower->getPosition(), engine::Vec2(5.f, 6.f));
    EXPECT_EQ(moves.size(), 1u);
    sprite->DeleteTrackerNode(follower.get());
    EXPECT_EQ(sprite->GetTrackerNodes().size(), 1u);
    sprite->DeleteTrackerNode(engine::Node::create());
    EXPECT_EQ(sprite->GetTrackerNodes().size(), 1u);
    sprite->setScale(2.f, 3.f);
    // The hook takes a single number, and with uneven scales it gets the x one.
    EXPECT_EQ(scales, std::vector<float>{2.f});
}

TEST_F(TrackableSpriteTest, MissingFrameGivesNull) { EXPECT_EQ(TrackableSprite::createWithSpriteFrameName("nope.png"), nullptr); }

}  // namespace
