#pragma once
// A trail behind a moving node: each frame in which its position has moved at least the minimum
// segment from the last kept point, the point is kept; a point fades out and is dropped `fade`
// seconds after it was kept. Headless: the points are the trail, readable for tests.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class MotionStreak : public Node {
public:
    struct Point {
        Vec2 position;
        float age;
    };

    // Null (logged) for a fade that is not positive or a negative segment or stroke.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    using Node::init;
    bool init(float fade, float minSegment, float stroke, const Color3B& color, const std::string& textureFile);

    void update(float dt) override;
    void onEnter() override;
    // Forgets every kept point.
    void reset() { _points.clear(); }

    const std::vector<Point>& getPoints() const { return _points; }
    float getFadeTime() const { return _fade; }
    float getMinSegment() const { return _minSegment; }
    float getStroke() const { return _stroke; }
    Texture2D* getTexture() const { return _texture.get(); }

private:
    float _fade = 0.f;
    float _minSegment = 0.f;
    float _stroke = 0.f;
    RefPtr<Texture2D> _texture;
    std::vector<Point> _points;
};

}  // namespace engine
