/*
 * Supplies small value types for points, sizes, rectangles and affine transforms, with their
 * arithmetic defined inline. Rectangles combine a point and a size, and their edge getters feed
 * the containment and overlap tests. Transforms are built by the factories, chained with `then`,
 * and applied to points or to whole rectangles. `inverse` maps results back, for example from a
 * parent's space into a child's. Nothing here holds shared state or owns memory.
 */
#pragma once
// Plain value types for 2D geometry. Points are in design-resolution units, y up, origin bottom-left.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact float comparison without tolerance: positions reached by different arithmetic may
    // compare unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so compare it with a squared limit: for (3, 4) it gives 25 where
    // length() gives 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }

    static constexpr Vec2 zero() { return {0.f, 0.f}; }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2.f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2.f; }
    // All four edges count as inside, so a point on the border shared by two adjacent rects is in
    // both. A negative width or height contains nothing.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the result. The comparisons are strict, so rects
    // that only touch at an edge or corner do intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which identity() relies on. The factories fill these fields
    // by position, so their order must not change.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    // Clockwise rotation in degrees, as nodes rotate.
    static AffineTransform rotationClockwise(float degrees);

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;
    // this followed by `after`: (after * this)(p) == after.apply(this.apply(p)).
    AffineTransform then(const AffineTransform& after) const;
    AffineTransform inverse() const;
};

inline AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // Most nodes never turn: skip the trigonometry (cos 0 and sin 0 are exact anyway).
    if (degrees == 0.f) return identity();
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    // With y up, the negative sine in b makes the turn clockwise: at 90 degrees (1, 0) goes to
    // about (0, -1).
    return {cs, -sn, sn, cs, 0.f, 0.f};
}

// Returns the axis-aligned box around the transformed corners. All four are needed because a turn
// or mirror can make any of them the extreme: (0, 0, 2, 1) turned by 90 degrees becomes about (0,
// -2, 1, 2). After a slanted turn the box is larger than the shape, so applying the inverse does
// not restore the original rect.
inline Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: scaling by 2 then translating by (10, 0) takes (1, 0) to (12, 0), while the
// reverse order gives (22, 0).
inline AffineTransform AffineTransform::then(const AffineTransform& t) const {
    return {t.a * a + t.c * b,          t.b * a + t.d * b,          t.a * c + t.c * d,
            t.b * c + t.d * d,          t.a * tx + t.c * ty + t.tx, t.b * tx + t.d * ty + t.ty};
}

inline AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0 on one axis, cannot be undone; the
    // identity is returned instead of dividing by zero, and callers get no other signal.
    if (det == 0.f) return identity();
    const float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
