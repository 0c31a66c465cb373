#pragma once
// The fading trail a moving node leaves (a shot's streak): every frame it records its position when
// it has moved at least `minSeg` since the last point, points fade out over `fade` seconds, and it
// draws itself as a band `stroke` points wide through them, opaque at the newest point. The points
// are kept in the parent's space: the streak follows its position only, not its rotation or scale.
#include <string>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Color.h"
#include "engine/DrawRecorder.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class MotionStreak : public Node, public CustomDrawable {
public:
    struct Point {
        Vec2 position;
        float age = 0.f;
    };

    // Null (logged) for a fade or stroke that is not positive. An empty file: an untextured band.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    virtual bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    using Node::init;
    bool init(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
        return initWithFade(fade, minSeg, stroke, color, texture);
    }

    // Drops the trail, as after a jump that should not be drawn.
    void reset() { _points.clear(); }
    const std::vector<Point>& getPoints() const { return _points; }
    Texture2D* getTexture() const { return _texture.get(); }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void update(float dt) override;
    void draw(DrawRecorder& recorder) override;

private:
    float _fade = 1.f;
    float _minSeg = 0.f;
    float _stroke = 1.f;
    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc = BlendFunc::alphaNonPremultiplied();
    std::vector<Point> _points;
    // What the last draw handed over; valid until the next.
    std::vector<float> _positions;
    std::vector<float> _texCoords;
    std::vector<uint8_t> _colors;
};

}  // namespace engine
