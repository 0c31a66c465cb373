#pragma once
#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace engine {

// Moves the target by `delta` from where it stands when the action starts, in `jumps` equal hops
// that each rise `height` above the straight line.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    JumpBy(float duration, const Vec2& delta, float height, unsigned jumps);

    Vec2 _delta;
    float _height;
    unsigned _jumps;
    Vec2 _start;
    Vec2 _end;
};

}  // namespace engine
