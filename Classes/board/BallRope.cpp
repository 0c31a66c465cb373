/*
 * Builds a hanging chain of Box2D bodies between two bubbles and later takes it apart. The
 * constructor puts a static anchor at each bubble, hangs box segments from the first and joins the
 * last one to the second, with a sprite bound to every body. Releasing an end turns its anchor
 * dynamic but leaves the joints, so the chain keeps hanging from an end that is still held. The
 * class keeps no list of bodies: they are reached through the sprites, which must hold their body
 * pointers until the destructor has read them.
 */
#include "board/BallRope.h"

#include <box2d/box2d.h>
#include <cstdlib>

#include "app/SharedConstants.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/BubbleWorld.h"

namespace {

// Box2D lets two fixtures of group 0 touch only if each one's mask holds the other's category.
// Category 0x0001 is not in mask 0x0010, so anchors and segments pass through one another.
void setCollision(b2FixtureDef& fixture) {
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0x0010;
    fixture.filter.groupIndex = 0;
}

// Position and radius come in points and are divided by r for the world: 48 points at r = 32
// become 1.5. Damping and density matter only once releaseTie has made the static body dynamic.
b2Body* makeAnchor(BubbleWorld* world, const engine::Vec2& at, float radius, float r) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(at.x / r, at.y / r);
    def.linearDamping = 0.5f;
    b2Body* body = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius / r;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 200.f;
    fixture.restitution = 0.f;
    fixture.density = 0.01f;
    setCollision(fixture);
    body->CreateFixture(&fixture);
    return body;
}

// An empty picture counts as 1 wide, which keeps the scale divisions in the constructor away from
// zero.
float widthOf(const engine::Node* node) {
    const float w = node->getContentSize().width;
    return w > 0.f ? w : 1.f;
}

float heightOf(const engine::Node* node) {
    const float h = node->getContentSize().height;
    return h > 0.f ? h : 1.f;
}

TrackableSprite* boundSprite(const char* file, b2Body* body, float r) {
    TrackableSprite* sprite = TrackableSprite::create(file);
    // An empty sprite stands in for a picture that fails to load, because the body is later found
    // only through its sprite.
    if (!sprite) sprite = TrackableSprite::create();
    sprite->setB2Body(body);
    sprite->setPTMRatio(r);
    sprite->SetUsePhysics(true);
    return sprite;
}

b2Joint* joinBodies(BubbleWorld* world, b2Body* a, const b2Vec2& localA, b2Body* b, const b2Vec2& localB) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.enableLimit = false;
    def.enableMotor = false;
    def.collideConnected = false;
    return world->CreateJoint(&def);
}

}  // namespace

BallRope::BallRope(BubbleWorld* world, Ball* a, Ball* b, engine::Node* ropeNode, engine::Node* tieNode, BoardProtocol* board)
    : m_uid1(a->GetUID()), m_uid2(b->GetUID()), m_board(board), m_world(world) {
    const float d = a->GetSprite()->getBoundingBox().size.width;
    const float r = SharedConstants::getInstance()->GetPTRatio();
    const engine::Vec2 pa = a->GetSprite()->getPosition();
    const engine::Vec2 pb = b->GetSprite()->getPosition();
    b2Body* anchorA = makeAnchor(world, pa, d / 2.f, r);
    b2Body* anchorB = makeAnchor(world, pb, d / 2.f, r);

    m_tie1 = boundSprite("tie_texture.png", anchorA, r);
    m_tie2 = boundSprite("tie_texture.png", anchorB, r);
    for (TrackableSprite* tie : {m_tie1.get(), m_tie2.get()}) {
        tie->setScale(d / widthOf(tie));
        if (tieNode) tieNode->addChild(tie);
    }
    board->addFollower(a, m_tie1.get(), false, true);
    board->addFollower(b, m_tie2.get(), false, true);

    // Row steps plus column steps, rounded up to even. Bubbles 2 rows and 3 columns apart give 5,
    // then 6; at two segments of half a diameter per step that is 12 segments, a chain six
    // diameters long.
    m_length = std::abs(a->GetRow() - b->GetRow()) + std::abs(a->GetColumn() - b->GetColumn());
    if (m_length % 2 != 0) ++m_length;

    const float quarter = d / 4.f / r;
    b2Body* previous = anchorA;
    b2Vec2 previousAnchor(0.f, 0.f);
    for (int i = 0; i < 2 * m_length; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.linearDamping = 0.1f;
        def.angularDamping = 0.8f;
        def.gravityScale = 0.004f;
        def.allowSleep = true;
        // The chain starts straight below the first bubble, each centre half a diameter under the
        // one before; the final joint to anchorB then draws its loose end over.
        def.position.Set(pa.x / r, (pa.y - d / 4.f - i * d / 2.f) / r);
        b2Body* segment = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(d / 8.f / r, quarter);
        box.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 500.f;
        fixture.restitution = 0.2f;
        fixture.density = 0.1f;
        setCollision(fixture);
        segment->CreateFixture(&fixture);

        TrackableSprite* sprite = boundSprite("rope_texture.png", segment, r);
        sprite->setScaleX(d * 0.375f / widthOf(sprite));
        sprite->setScaleY(d / 2.f / heightOf(sprite));
        if (ropeNode) ropeNode->addChild(sprite);
        m_segments.emplace_back(sprite);

        // Joins the top edge of this segment to the bottom edge of the previous one; the first
        // segment hangs from the centre of anchorA.
        m_joints.push_back(joinBodies(world, previous, previousAnchor, segment, b2Vec2(0.f, quarter)));
        previous = segment;
        previousAnchor = b2Vec2(0.f, -quarter);
    }
    m_joints.push_back(joinBodies(world, previous, previousAnchor, anchorB, b2Vec2(0.f, 0.f)));
}

BallRope::~BallRope() {
    // Joints go before bodies: Box2D destroys a body's joints along with it, which would leave
    // dangling pointers in m_joints.
    for (b2Joint* joint : m_joints) m_world->DestroyJoint(joint);
    m_joints.clear();
    for (auto& segment : m_segments) {
        b2Body* body = segment->getB2Body();
        segment->SetUsePhysics(false);
        segment->setB2Body(nullptr);
        segment->removeFromParentAndCleanup(true);
        m_world->DestroyBody(body);
    }
    m_segments.clear();
    for (auto* tie : {&m_tie1, &m_tie2}) {
        if (!*tie) continue;
        (*tie)->stopAllActions();
        b2Body* body = (*tie)->getB2Body();
        (*tie)->SetUsePhysics(false);
        (*tie)->setB2Body(nullptr);
        m_world->DestroyBody(body);
        tie->reset();
    }
}

void BallRope::releaseTie(TrackableSprite* tie, int uid) {
    m_board->stopFollower(uid, tie);
    if (b2Body* body = tie->getB2Body()) m_world->SetBodyType(body, b2_dynamicBody);
}

void BallRope::BallShouldFall(Ball* x) {
    // An id other than m_uid1 is taken for the second end, so x must be one of this rope's two
    // bubbles.
    TrackableSprite* tie = x->GetUID() == m_uid1 ? m_tie1.get() : m_tie2.get();
    if (!tie) return;
    releaseTie(tie, x->GetUID() == m_uid1 ? m_uid1 : m_uid2);
    ++m_released;
}

void BallRope::DestroyRope() {
    if (m_tie1) releaseTie(m_tie1.get(), m_uid1);
    if (m_tie2) releaseTie(m_tie2.get(), m_uid2);
    m_released = 2;
}
