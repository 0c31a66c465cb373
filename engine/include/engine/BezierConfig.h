#pragma once
#include "engine/Geometry.h"

namespace engine {

// The three far points of a cubic Bezier curve; the curve starts where the target stands.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

}  // namespace engine
