#pragma once
// The state of one live particle of a particle system.
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

struct Particle {
    // Relative to the emitter's origin.
    Vec2 position;
    // Where the emitter was when the particle was born (see ParticleSystem::PositionType).
    Vec2 startPosition;
    Color4F color;
    Color4F deltaColor;
    float size = 0.f;
    float deltaSize = 0.f;
    float rotation = 0.f;
    float deltaRotation = 0.f;
    float timeToLive = 0.f;

    // Gravity mode.
    Vec2 direction;
    float radialAccel = 0.f;
    float tangentialAccel = 0.f;

    // Radius mode (angles in radians).
    float angle = 0.f;
    float radiansPerSecond = 0.f;
    float radius = 0.f;
    float deltaRadius = 0.f;
};

}  // namespace engine
