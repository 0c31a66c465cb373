/*
 * Records the trail of a moving node as a list of aged points. Once the node has entered, update
 * runs on the schedule, ages the points, drops those as old as the fade time and then adds the
 * current position if it is far enough from the newest point.
 */
#include "engine/MotionStreak.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    return createObject<MotionStreak>(fade, minSegment, stroke, color, textureFile);
}

bool MotionStreak::init(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile) {
    // Written as a negation so that a NaN fade is refused as well.
    if (!(fade > 0.f) || minSegment < 0.f || stroke < 0.f) {
        ENGINE_CHECK(false, "MotionStreak: fade must be positive, segment and stroke not negative");
        return false;
    }
    if (!Node::init()) return false;
    _fade = fade;
    _minSegment = minSegment;
    _stroke = stroke;
    setColor(color);
    if (!textureFile.empty()) _texture = TextureCache::getInstance()->addImage(textureFile);
    return true;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    for (Point& p : _points) p.age += dt;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age >= _fade; }),
                  _points.end());
    const Vec2 at = getPosition();
    // With a minimum segment of 5, positions 0, 3 and 6 along a line leave points at 0 and 6, as 3
    // is too near.
    if (_points.empty() || _points.back().position.distance(at) >= _minSegment) _points.push_back(Point{at, 0.f});
}

}  // namespace engine
