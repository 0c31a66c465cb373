#pragma once
#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace engine {

// Moves the target from where it stands when the action starts to `position`, in `jumps` equal hops
// that each rise `height` above the straight line.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    JumpTo(float duration, const Vec2& position, float height, unsigned jumps);

    Vec2 _end;
    float _height;
    unsigned _jumps;
    Vec2 _start;
};

}  // namespace engine
