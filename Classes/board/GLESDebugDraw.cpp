/*
 * Turns the physics library's drawing callbacks into a list of primitives that can be read back
 * later. Each callback scales its world coordinates by the ratio, picks a primitive kind and
 * appends one or more commands through add(). Solid shapes become a translucent fan followed by an
 * opaque outline, so replaying the list in order keeps the outline on top. Commands pile up until
 * Clear is called, so a caller that wants a single frame has to clear before drawing it.
 */
#include "board/GLESDebugDraw.h"

#include <cmath>

namespace {

// The alpha of the physics colour is dropped: outlines are opaque whatever it holds.
engine::Color4F full(const b2Color& c) { return engine::Color4F(c.r, c.g, c.b, 1.f); }
engine::Color4F half(const b2Color& c) { return engine::Color4F(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 0.5f); }

}  // namespace

GLESDebugDraw::GLESDebugDraw() = default;

GLESDebugDraw::GLESDebugDraw(float ratio) : m_ratio(ratio) {}

void GLESDebugDraw::add(Primitive primitive, std::vector<engine::Vec2> vertices, const engine::Color4F& color) {
    m_commands.push_back(SDrawCommand{primitive, std::move(vertices), color});
}

engine::Vec2 GLESDebugDraw::scaled(const b2Vec2& v) const { return engine::Vec2(v.x * m_ratio, v.y * m_ratio); }

// The 16 points lie 22.5 degrees apart, from 0 to 337.5. The first is not repeated, because a line
// loop closes itself. The radius is added before scaling: centre (1, 0), radius 2 and ratio 32
// give (96, 0) as the first point.
std::vector<engine::Vec2> GLESDebugDraw::circle(const b2Vec2& center, float radius) const {
    std::vector<engine::Vec2> points;
    const float step = 2.f * b2_pi / kCircleSegments;
    for (int i = 0; i < kCircleSegments; ++i) {
        const float theta = step * static_cast<float>(i);
        points.push_back(scaled(center + radius * b2Vec2(std::cos(theta), std::sin(theta))));
    }
    return points;
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    std::vector<engine::Vec2> points;
    for (int32 i = 0; i < count; ++i) points.push_back(scaled(vertices[i]));
    add(Primitive::LineLoop, std::move(points), full(color));
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    std::vector<engine::Vec2> points;
    for (int32 i = 0; i < count; ++i) points.push_back(scaled(vertices[i]));
    // The fan takes a copy and the outline then takes the vector itself; moving it first would
    // leave the fan without vertices.
    add(Primitive::TriangleFan, points, half(color));
    add(Primitive::LineLoop, std::move(points), full(color));
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    add(Primitive::LineLoop, circle(center, radius), full(color));
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    const std::vector<engine::Vec2> points = circle(center, radius);
    add(Primitive::TriangleFan, points, half(color));
    add(Primitive::LineLoop, points, full(color));
    // A spoke from the centre to the rim along the body's axis, which makes the rotation of a
    // circle visible.
    add(Primitive::Lines, {scaled(center), scaled(center + radius * axis)}, full(color));
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    add(Primitive::Lines, {scaled(p1), scaled(p2)}, full(color));
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
    // A length in world units, scaled with the rest: at ratio 32 each axis is 12.8 points long, x
    // in red and y in green.
    constexpr float kAxisScale = 0.4f;
    add(Primitive::Lines, {scaled(xf.p), scaled(xf.p + kAxisScale * xf.q.GetXAxis())}, engine::Color4F(1.f, 0.f, 0.f, 1.f));
    add(Primitive::Lines, {scaled(xf.p), scaled(xf.p + kAxisScale * xf.q.GetYAxis())}, engine::Color4F(0.f, 1.f, 0.f, 1.f));
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float, const b2Color& color) { add(Primitive::Points, {scaled(p)}, full(color)); }

void GLESDebugDraw::DrawAABB(b2AABB* box, const b2Color& color) {
    // The corners go round the box; listing them in another order could make the loop cross
    // itself.
    add(Primitive::LineLoop,
        {scaled(box->lowerBound), scaled(b2Vec2(box->upperBound.x, box->lowerBound.y)), scaled(box->upperBound),
         scaled(b2Vec2(box->lowerBound.x, box->upperBound.y))},
        full(color));
}

void GLESDebugDraw::DrawString(int, int, const char*, ...) {}
