/*
 * Builds sprites and keeps their placement, rotation and scale in step with a mode flag, the
 * owner's hooks and a list of followers. The create functions funnel into one helper, each passing
 * its own init call. One flag picks whether position and rotation go through PhysicsSprite or
 * plain Sprite, for reading as well as writing. A placement runs in a fixed order: the sprite
 * itself, then the position hook, then the followers.
 */
#include "board/TrackableSprite.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrameCache.h"

template <typename Init>
TrackableSprite* TrackableSprite::make(Init&& init) {
    return engine::createObjectWith<TrackableSprite>(std::forward<Init>(init));
}

TrackableSprite* TrackableSprite::createWithSpriteFrameName(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        const std::string message = "Invalid spriteFrameName: " + name;
        ENGINE_CHECK(false, message.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

TrackableSprite* TrackableSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make([frame](TrackableSprite* s) { return s->initWithSpriteFrame(frame); });
}

TrackableSprite* TrackableSprite::create() {
    return make([](TrackableSprite* s) { return s->init(); });
}

TrackableSprite* TrackableSprite::create(const std::string& file) {
    return make([&](TrackableSprite* s) { return s->initWithFile(file); });
}

TrackableSprite* TrackableSprite::create(const std::string& file, const engine::Rect& rect) {
    return make([&](TrackableSprite* s) { return s->initWithFile(file, rect); });
}

TrackableSprite* TrackableSprite::createWithTexture(engine::Texture2D* texture) {
    return make([&](TrackableSprite* s) { return s->initWithTexture(texture); });
}

TrackableSprite* TrackableSprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
    return make([&](TrackableSprite* s) { return s->initWithTexture(texture, rect, false); });
}

void TrackableSprite::SetUsePhysics(const bool& flag) {
    // Copied by value before the flag flips, because getPosition chooses its source by that flag.
    // The setPosition below also runs the hook and moves the followers, even when the flag keeps
    // its value.
    const engine::Vec2 where = getPosition();
    m_usePhysics = flag;
    setPosition(where);
}

void TrackableSprite::AddTrackerNode(engine::Node* node) {
    if (!node) return;
    // The newcomer is placed at once rather than at the next move. Duplicates are not filtered: a
    // node added twice is moved twice and needs two deletions.
    node->setPosition(getPosition());
    m_trackerNodes.push_back(node);
}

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

void TrackableSprite::setScale(float scale) {
    // Calling the base setters directly keeps the hook to one report; this class's own setScaleX
    // and setScaleY would each report as well.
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
    if (m_usePhysics) {
        PhysicsSprite::setPosition(position);
    } else {
        Sprite::setPosition(position);
    }
    // Runs before the list is copied, so followers the hook adds or drops already count for this
    // move.
    m_positionHook(position);
    // Held copies: a follower moved may change the list and free a follower it drops, which is skipped.
    const std::vector<engine::RefPtr<engine::Node>> followers(m_trackerNodes.begin(), m_trackerNodes.end());
    for (const engine::RefPtr<engine::Node>& follower : followers) {
        // Checked against the live list for each follower; one added during this loop is not in
        // the copy and waits for the next placement.
        if (std::find(m_trackerNodes.begin(), m_trackerNodes.end(), follower.get()) != m_trackerNodes.end()) {
            follower->setPosition(position);
        }
    }
}

const engine::Vec2& TrackableSprite::getPosition() const {
    return m_usePhysics ? PhysicsSprite::getPosition() : Sprite::getPosition();
}

void TrackableSprite::getPosition(float* x, float* y) const {
    const engine::Vec2& p = getPosition();
    if (x) *x = p.x;
    if (y) *y = p.y;
}

void TrackableSprite::setRotation(float degrees) {
    if (m_usePhysics) {
        PhysicsSprite::setRotation(degrees);
    } else {
        Sprite::setRotation(degrees);
    }
}

float TrackableSprite::getRotation() const {
    return m_usePhysics ? PhysicsSprite::getRotation() : Sprite::getRotation();
}
