#include "effects/cannon_blow.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "cannon_blow", 500, "smoke_particle.png", {},
    GeneratedEffect::Sizes::ScaledToBall,
    0.f,  // duration
    {89.9f, 36.97667f},  // angle
    {{1.f, 0.1491314f, 0.f, 1.f}, {1.f, 0.f, 0.f, 1.f}},  // start colour
    {{1.f, 0.1491314f, 0.f, 1.f}, {1.f, 0.f, 0.f, 1.f}},  // end colour
    {7.84f, 5.37f}, {0.f, 0.f},  // start, end size
    {160.f, 240.f}, {0.07f, 0.5805f}, {0.f, 4.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{0.f, 0.f}, {154.81f, 48.47f},
                                   {0.f, 0.f}, {0.f, 0.f}},
    {0.f, 0.f}, {0.f, 0.f},  // start, end spin
};
}  // namespace

cannon_blow* cannon_blow::createGenerated() { return GeneratedEffect::create<cannon_blow>(); }

cannon_blow::~cannon_blow() = default;

bool cannon_blow::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
