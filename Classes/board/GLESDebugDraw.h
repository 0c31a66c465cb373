#pragma once
// The physics library's drawing interface for the debug layer. Headless, it keeps the primitives
// of the last drawing (in points: every vertex times the ratio) instead of sending them to a GPU.
#include <box2d/box2d.h>

#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"

class GLESDebugDraw : public b2Draw {
public:
    enum class Primitive { LineLoop, TriangleFan, Lines, Points };
    struct SDrawCommand {
        Primitive primitive;
        std::vector<engine::Vec2> vertices;
        engine::Color4F color;
    };

    GLESDebugDraw();
    explicit GLESDebugDraw(float ratio);

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;
    void DrawAABB(b2AABB* box, const b2Color& color);
    void DrawString(int x, int y, const char* text, ...);

    // The primitives drawn since the last Clear, in order.
    const std::vector<SDrawCommand>& GetCommands() const { return m_commands; }
    void Clear() { m_commands.clear(); }
    float GetRatio() const { return m_ratio; }

private:
    static constexpr int kCircleSegments = 16;

    void add(Primitive primitive, std::vector<engine::Vec2> vertices, const engine::Color4F& color);
    engine::Vec2 scaled(const b2Vec2& v) const;
    std::vector<engine::Vec2> circle(const b2Vec2& center, float radius) const;

    float m_ratio = 1.f;
    std::vector<SDrawCommand> m_commands;
};
