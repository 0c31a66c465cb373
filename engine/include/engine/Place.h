#pragma once
#include "engine/ActionInstant.h"
#include "engine/Geometry.h"

namespace engine {

// Puts the target at `position`.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    void execute() override;

private:
    explicit Place(const Vec2& position) : _position(position) {}

    Vec2 _position;
};

}  // namespace engine
