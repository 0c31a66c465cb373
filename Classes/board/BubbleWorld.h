#pragma once
// The level's physics world. It keeps the bodies that are not static, so that asking whether
// anything can move looks at those few and not at every bubble of the board (each has a static
// body). Bodies are made, retyped and destroyed through it, never through b2World or b2Body
// directly, or the list falls out of step (builds with assertions check it against the world).
#include <box2d/box2d.h>

#include <vector>

class BubbleWorld : public b2World {
public:
    explicit BubbleWorld(const b2Vec2& gravity) : b2World(gravity) {}

    // As b2World's, and a body made dynamic or kinematic is listed.
    b2Body* CreateBody(const b2BodyDef* def);
    // As b2World's; the body leaves the list, so nothing reads it again.
    void DestroyBody(b2Body* body);
    // b2Body::SetType, keeping the list.
    void SetBodyType(b2Body* body, b2BodyType type);

    // Whether any body that is not static is awake and enabled: a step would move it.
    bool AnyBodyMoves() const;
    // The bodies that are not static, in no particular order.
    const std::vector<b2Body*>& UnfixedBodies() const { return m_unfixed; }

private:
    void unlist(b2Body* body);

    std::vector<b2Body*> m_unfixed;
};
