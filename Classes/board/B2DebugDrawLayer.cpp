/*
 * Registers a drawer for shapes and joints with the physics world and, on each visit while
 * visible, has the world redraw itself before the layer's own visit.
 */
#include "board/B2DebugDrawLayer.h"

#include <box2d/box2d.h>

B2DebugDrawLayer* B2DebugDrawLayer::create(b2World* world, float ratio) {
    auto* layer = new B2DebugDrawLayer();
    layer->m_world = world;
    layer->m_ratio = ratio;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool B2DebugDrawLayer::init() {
    // Refusing a null world makes create() return null, so draw() needs no check.
    if (!Layer::init() || !m_world) return false;
    m_debugDraw = std::make_unique<GLESDebugDraw>(m_ratio);
    m_debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    m_world->SetDebugDraw(m_debugDraw.get());
    return true;
}

void B2DebugDrawLayer::draw() {
    m_debugDraw->Clear();
    m_world->DebugDraw();
}

void B2DebugDrawLayer::visit(const std::function<void(engine::Node*)>& drawVisitor) {
    if (isVisible()) draw();
    Layer::visit(drawVisitor);
}
