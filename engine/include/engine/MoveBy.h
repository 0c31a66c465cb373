#pragma once
#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace engine {

// Moves the target by `delta` from where it stands when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    // A new move by -delta over the same time.
    MoveBy* reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& delta);

    Vec2 _delta;
    Vec2 _start;
    Vec2 _end;
};

}  // namespace engine
