#include "effects/cannon_change.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "cannon_change", 30, "stars_magic_particle.png", {},
    GeneratedEffect::Sizes::ScaledToBall,
    0.5f,  // duration
    {86.3f, 360.f},  // angle
    {{0.9302781f, 0.9031025f, 0.7320374f, 0.1f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{1.f, 0.941618f, 0.8771955f, 0.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {50.66f, 0.f}, {225.16f, 99.08075f},  // start, end size
    {0.f, 0.f}, {0.231783f, 0.f}, {0.f, -64.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{0.f, 0.f}, {0.f, 0.f},
                                   {0.f, 0.f}, {0.f, 0.f}},
    {0.f, 0.f}, {0.f, 0.f},  // start, end spin
};
}  // namespace

cannon_change* cannon_change::createGenerated() { return GeneratedEffect::create<cannon_change>(); }

cannon_change::~cannon_change() = default;

bool cannon_change::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
