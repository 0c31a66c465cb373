#pragma once
// The sprite of every bubble. It can take its position from a physics body (physics placement) or
// from the node (plain placement), reports every change of position and scale to its owner through
// two hooks, and moves its follower nodes to its position whenever it is placed.
#include <functional>
#include <string>
#include <vector>

#include "engine/Sprite.h"

class b2Body;

class TrackableSprite : public engine::Sprite {
public:
    // Null (a failed check "Invalid spriteFrameName: <name>") when the frame cache has no such frame.
    static TrackableSprite* createWithSpriteFrameName(const std::string& name);
    static TrackableSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static TrackableSprite* create();
    // The whole image of the file.
    static TrackableSprite* create(const std::string& file);

    virtual const bool& GetUsePhysics() const;
    // Keeps the sprite where it is on screen: the position read under the old mode is set under the new.
    virtual void SetUsePhysics(const bool& usePhysics);

    // The body that physics placement reads and writes (not owned), and the points per physics unit.
    void setB2Body(b2Body* body) { m_body = body; }
    b2Body* getB2Body() const { return m_body; }
    void setPTMRatio(float ratio) { m_ptmRatio = ratio; }
    float getPTMRatio() const { return m_ptmRatio; }
    void setIgnoreBodyRotation(bool ignore) { m_ignoreBodyRotation = ignore; }

    // Places the node at the sprite's position now, then on every later placement; no duplicate test.
    void AddTrackerNode(engine::Node* node);
    // Removes the first occurrence; nothing when absent.
    void DeleteTrackerNode(engine::Node* node);
    const std::vector<engine::Node*>& GetTrackerNodes() const { return m_trackerNodes; }

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY);
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    const engine::Vec2& getPosition() const override;
    void getPosition(float* x, float* y) const;
    float getPositionX() const override;
    float getPositionY() const override;
    float getRotation() const override;

    std::function<void(const engine::Vec2&)> m_positionHook = [](const engine::Vec2&) {};
    std::function<void(const float&)> m_scaleHook = [](const float&) {};

private:
    bool physicsPlaced() const { return m_usePhysics && m_body; }

    bool m_usePhysics = false;
    // Followers are not retained: whoever adds one deletes it before the node goes.
    std::vector<engine::Node*> m_trackerNodes;
    b2Body* m_body = nullptr;
    float m_ptmRatio = 1.f;
    bool m_ignoreBodyRotation = false;
    mutable engine::Vec2 m_bodyPosition;
};
