/*
 * Places the sprite through one of two stores, the physics body or the node's own position, and
 * picks the store anew on each call. Reading and writing make the same choice, so a position set
 * is the position read back, up to float rounding. Each placement writes the store first, then
 * calls the position hook, then moves the followers. The scale setters write to Sprite first and
 * then call the scale hook.
 */
#include "ui/TrackableSprite.h"

#include <algorithm>
#include <box2d/box2d.h>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr float kRadiansToDegrees = 57.29577951308232f;
}

TrackableSprite* TrackableSprite::createWithSpriteFrameName(const std::string& name) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->hasSpriteFrame(name)) {
        const std::string message = "Invalid spriteFrameName: " + name;
        ENGINE_CHECK(false, message.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(cache->getSpriteFrameByName(name));
}

TrackableSprite* TrackableSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new TrackableSprite();
    // A sprite that fails to initialise is deleted directly, because it has not been given to the
    // autorelease pool yet.
    if (!sprite->initWithSpriteFrame(frame)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

TrackableSprite* TrackableSprite::create() { return engine::createObject<TrackableSprite>(); }

TrackableSprite* TrackableSprite::create(const std::string& file) {
    auto* sprite = new TrackableSprite();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

const bool& TrackableSprite::GetUsePhysics() const { return m_usePhysics; }

void TrackableSprite::SetUsePhysics(const bool& usePhysics) {
    // Must be read, and copied, before the flag changes: afterwards getPosition may look at the
    // other store. The setPosition below also runs the hook and moves the followers, even when the
    // mode stays the same.
    const engine::Vec2 position = getPosition();
    m_usePhysics = usePhysics;
    setPosition(position);
}

void TrackableSprite::AddTrackerNode(engine::Node* node) {
    if (!node) return;
    node->setPosition(getPosition());
    m_trackerNodes.push_back(node);
}

// A node added twice still follows after one call, since one entry goes at a time.
void TrackableSprite::DeleteTrackerNode(engine::Node* node) {
    auto it = std::find(m_trackerNodes.begin(), m_trackerNodes.end(), node);
    if (it != m_trackerNodes.end()) m_trackerNodes.erase(it);
}

void TrackableSprite::setScaleX(float scaleX) {
    Sprite::setScaleX(scaleX);
    m_scaleHook(scaleX);
}

void TrackableSprite::setScaleY(float scaleY) {
    Sprite::setScaleY(scaleY);
    m_scaleHook(scaleY);
}

// Calls the Sprite setters by qualified name: going through this class's setScaleX and setScaleY
// would run the hook twice more.
void TrackableSprite::setScale(float scale) {
    Sprite::setScaleX(scale);
    Sprite::setScaleY(scale);
    m_scaleHook(scale);
}

void TrackableSprite::setScale(float scaleX, float scaleY) {
    Sprite::setScaleX(scaleX);
    Sprite::setScaleY(scaleY);
    m_scaleHook(scaleX);
}

void TrackableSprite::setPosition(const engine::Vec2& position) {
    if (physicsPlaced()) {
        // Points become physics units: with a ratio of 32, (64, 96) puts the body at (2, 3). The
        // angle is passed back in, so placing never turns the body.
        m_body->SetTransform(b2Vec2(position.x / m_ptmRatio, position.y / m_ptmRatio), m_body->GetAngle());
    } else {
        Sprite::setPosition(position);
    }
    m_positionHook(position);
    // A follower may stop following from inside its own placement, so walk a copy.
    const std::vector<engine::Node*> followers = m_trackerNodes;
    for (engine::Node* node : followers) node->setPosition(position);
}

const engine::Vec2& TrackableSprite::getPosition() const {
    if (!physicsPlaced()) return Sprite::getPosition();
    const b2Vec2& p = m_body->GetPosition();
    // The result is a reference to this one member, which the next call overwrites in physics
    // placement; copy it to keep an older position.
    m_bodyPosition = engine::Vec2(p.x * m_ptmRatio, p.y * m_ptmRatio);
    return m_bodyPosition;
}

void TrackableSprite::getPosition(float* x, float* y) const {
    const engine::Vec2& p = getPosition();
    if (x) *x = p.x;
    if (y) *y = p.y;
}

float TrackableSprite::getPositionX() const { return getPosition().x; }

float TrackableSprite::getPositionY() const { return getPosition().y; }

float TrackableSprite::getRotation() const {
    if (!physicsPlaced() || m_ignoreBodyRotation) return Sprite::getRotation();
    // Box2D angles are radians growing counterclockwise, so the sign is flipped along with the
    // unit: a body angle of pi/2 reads as -90.
    return -m_body->GetAngle() * kRadiansToDegrees;
}
