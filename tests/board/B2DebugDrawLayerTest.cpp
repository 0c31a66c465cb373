/*
 * Checks that the debug layer turns a small Box2D world into draw commands, scaled from metres to
 * points, and that a null world yields no layer.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "GameTest.h"
#include "board/B2DebugDrawLayer.h"
#include "engine/RefPtr.h"

namespace {

using B2DebugDrawLayerTest = GameTest;

TEST_F(B2DebugDrawLayerTest, DrawsShapesAndJointsInPoints) {
    b2World world(b2Vec2(0.f, -10.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(1.f, 2.f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.f);
    b2Body* other = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1.f, 1.f);
    other->CreateFixture(&box, 1.f);
    b2RevoluteJointDef joint;
    joint.Initialize(body, other, b2Vec2(1.f, 2.f));
    world.CreateJoint(&joint);

    engine::RefPtr<B2DebugDrawLayer> layer = B2DebugDrawLayer::create(&world, 40.f);
    ASSERT_TRUE(layer);
    // Box2D's shape bit (1) plus its joint bit (2).
    EXPECT_EQ(layer->GetDebugDraw()->GetFlags(), 3u);
    layer->visit([](engine::Node*) {});
    const auto& commands = layer->GetDebugDraw()->GetCommands();
    int fans = 0;
    int loops = 0;
    bool circleAtCentre = false;
    for (const auto& command : commands) {
        if (command.primitive == GLESDebugDraw::Primitive::TriangleFan) {
            ++fans;
            EXPECT_FLOAT_EQ(command.color.a, 0.5f);
        }
        if (command.primitive == GLESDebugDraw::Primitive::LineLoop) ++loops;
        // At 40 points per metre the centre (1, 2) lands at (40, 80) and the radius 0.5 becomes
        // 20, so the first of the 16 rim vertices, straight to the right, is (60, 80).
        if (command.vertices.size() == 16 && command.vertices[0] == engine::Vec2(60.f, 80.f)) circleAtCentre = true;
    }
    // One filled fan for each fixture, the circle and the box.
    EXPECT_EQ(fans, 2);
    EXPECT_GE(loops, 2);  // the joint may add its own
    EXPECT_TRUE(circleAtCentre);
    // Drawing again starts afresh.
    const size_t drawn = commands.size();
    layer->draw();
    EXPECT_EQ(layer->GetDebugDraw()->GetCommands().size(), drawn);
    // The layer reference goes out of scope before the world, so the world is told to forget the
    // drawer first.
    world.SetDebugDraw(nullptr);
}

TEST_F(B2DebugDrawLayerTest, NoWorldNoLayer) { EXPECT_EQ(B2DebugDrawLayer::create(nullptr, 1.f), nullptr); }

}  // namespace
