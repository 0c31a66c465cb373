#pragma once
#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace engine {

// Moves the target in a straight line from where it stands when the action starts to `position`.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position);

    Vec2 _end;
    Vec2 _start;
};

}  // namespace engine
