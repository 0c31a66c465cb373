#include "effects/fireworks.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "fireworks", 184, "fireworks.png", {},
    GeneratedEffect::Sizes::AsDesigned,
    -1.f,  // duration
    {0.f, 180.f},  // angle
    {{0.9173115f, 0.6300698f, 0.4334849f, 1.f}, {0.9772904f, 0.2f, 0.2f, 1.f}},  // start colour
    {{0.f, 0.f, 0.f, 0.98f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {37.26708f, 30.32f}, {0.f, 0.f},  // start, end size
    {0.f, 0.f}, {0.1f, 1.3f}, {0.f, 0.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{39.47f, -298.3307f}, {190.79f, 111.84f},
                                   {0.f, 0.f}, {0.f, 0.f}},
    {0.f, 0.f}, {0.f, 0.f},  // start, end spin
};
}  // namespace

fireworks* fireworks::createGenerated() { return GeneratedEffect::create<fireworks>(); }

fireworks::~fireworks() = default;

bool fireworks::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
