#pragma once
// A development aid: a layer over a scene that has the physics world draw its shapes and joints
// on every frame. Nothing in the game creates it. The world is not owned and must outlive the layer's
// drawing.
#include <memory>

#include "board/GLESDebugDraw.h"
#include "engine/Layer.h"

class b2World;

class B2DebugDrawLayer : public engine::Layer {
public:
    static B2DebugDrawLayer* create(b2World* world, float ratio);

    bool init() override;
    // Has the world draw itself afresh.
    void draw();
    void visit(const std::function<void(engine::Node*)>& drawVisitor) override;

    GLESDebugDraw* GetDebugDraw() const { return m_debugDraw.get(); }

private:
    b2World* m_world = nullptr;
    std::unique_ptr<GLESDebugDraw> m_debugDraw;
    float m_ratio = 1.f;
};
