#include "engine/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    Texture2D* texture = textureFile.empty() ? nullptr : TextureCache::getInstance()->addImage(textureFile);
    return create(fade, minSeg, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    return createObject<MotionStreak>(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    if (!Node::init()) return false;
    if (!(fade > 0.f) || !(stroke > 0.f)) {
        log(LogLevel::Error, "MotionStreak", "fade %g s and stroke %g must be positive", fade, stroke);
        return false;
    }
    _fade = fade;
    _minSeg = std::max(0.f, minSeg);
    _stroke = stroke;
    _texture = texture;
    setColor(color);
    scheduleUpdate();
    return true;
}

void MotionStreak::update(float dt) {
    for (Point& point : _points) point.age += dt;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age >= _fade; }),
                  _points.end());
    const Vec2& here = getPosition();
    if (_points.empty() || _points.back().position.distance(here) >= std::max(_minSeg, 1e-3f)) {
        _points.push_back({here, 0.f});
    }
}

void MotionStreak::draw(DrawRecorder& recorder) {
    _positions.clear();
    _texCoords.clear();
    _colors.clear();
    const size_t n = _points.size();
    if (n < 2) return;
    // Each point's two band corners, in node space (the points are in the parent's).
    std::vector<Vec2> left(n);
    std::vector<Vec2> right(n);
    const Vec2 origin = getPosition();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = _points[i == 0 ? 0 : i - 1].position;
        const Vec2 b = _points[i + 1 < n ? i + 1 : i].position;
        Vec2 along = b - a;
        const float length = along.length();
        along = length > 0.f ? along / length : Vec2(1.f, 0.f);
        const Vec2 normal(-along.y * _stroke * 0.5f, along.x * _stroke * 0.5f);
        left[i] = _points[i].position - origin + normal;
        right[i] = _points[i].position - origin - normal;
    }
    const Color3B& color = getColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    auto corner = [&](size_t i, bool isLeft) {
        const Vec2& p = isLeft ? left[i] : right[i];
        _positions.push_back(p.x);
        _positions.push_back(p.y);
        _texCoords.push_back(static_cast<float>(i) / static_cast<float>(n - 1));
        _texCoords.push_back(isLeft ? 0.f : 1.f);
        const float life = 1.f - std::min(1.f, _points[i].age / _fade);
        _colors.insert(_colors.end(), {color.r, color.g, color.b, static_cast<uint8_t>(std::lround(255.f * life * opacity))});
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        corner(i, true);
        corner(i, false);
        corner(i + 1, true);
        corner(i + 1, true);
        corner(i, false);
        corner(i + 1, false);
    }
    TrianglesCommand command;
    command.texture = _texture.get();
    command.blendFunc = _blendFunc;
    command.positions = _positions.data();
    command.texCoords = _texCoords.data();
    command.colors = _colors.data();
    command.vertexCount = static_cast<int>(_positions.size() / 2);
    recorder.addCommand(command);
}

}  // namespace engine
