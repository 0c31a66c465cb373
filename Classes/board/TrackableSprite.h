#pragma once
// The sprite of every bubble. Placement is plain, or follows its physics body once SetUsePhysics(true);
// every change of position and of scale is reported to the owner's hooks, and follower nodes are
// placed at the sprite's position (the same point, in the same parent space) whenever it is placed.
// Followers are not retained: remove one from the list before it is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "board/PhysicsSprite.h"

class TrackableSprite : public PhysicsSprite {
public:
    using PositionHook = std::function<void(const engine::Vec2&)>;
    using ScaleHook = std::function<void(const float&)>;

    // Null (a failed check "Invalid spriteFrameName: <name>") when the cache has no such frame.
    static TrackableSprite* createWithSpriteFrameName(const std::string& name);
    static TrackableSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static TrackableSprite* create();
    static TrackableSprite* create(const std::string& file);
    static TrackableSprite* create(const std::string& file, const engine::Rect& rect);
    static TrackableSprite* createWithTexture(engine::Texture2D* texture);
    static TrackableSprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);

    virtual const bool& GetUsePhysics() const { return m_usePhysics; }
    // The sprite keeps its place on screen: the new mode is placed where the old one was.
    virtual void SetUsePhysics(const bool& flag);
    // Followers are not owned: delete one before it goes. A follower, when moved, may delete others
    // (and free them): those are not moved after it.
    void AddTrackerNode(engine::Node* node);
    // Removes the first occurrence; nothing when absent.
    void DeleteTrackerNode(engine::Node* node);
    const std::vector<engine::Node*>& GetTrackerNodes() const { return m_trackerNodes; }
    void SetPositionHook(PositionHook hook) { m_positionHook = hook ? std::move(hook) : [](const engine::Vec2&) {}; }
    void SetScaleHook(ScaleHook hook) { m_scaleHook = hook ? std::move(hook) : [](const float&) {}; }

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    // Reports only the x value.
    void setScale(float scaleX, float scaleY);
    void setPosition(const engine::Vec2& position) override;
    using Node::setPosition;
    const engine::Vec2& getPosition() const override;
    void getPosition(float* x, float* y) const;
    float getPositionX() const override { return getPosition().x; }
    float getPositionY() const override { return getPosition().y; }
    void setRotation(float degrees) override;
    float getRotation() const override;

private:
    template <typename Init>
    static TrackableSprite* make(Init&& init);

    bool m_usePhysics = false;
    std::vector<engine::Node*> m_trackerNodes;
    PositionHook m_positionHook = [](const engine::Vec2&) {};
    ScaleHook m_scaleHook = [](const float&) {};
};
