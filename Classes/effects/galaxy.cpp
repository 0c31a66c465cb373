#include "effects/galaxy.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
// Endless and white: whoever runs it gives it its colour, duration and life.
constexpr GeneratedEffect::Recipe kRecipe = {
    "galaxy", 120, "star_particle.png", {},
    GeneratedEffect::Sizes::AsDesigned,
    -1.f,  // duration
    {90.f, 360.f},  // angle
    {{1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{1.f, 1.f, 1.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {30.f, 8.f}, {8.f, 4.f},  // start, end size
    {0.f, 0.f}, {1.f, 0.25f}, {0.f, 0.f},  // position, life, position variance
    // Tangential pull turns the particles about the centre, the inward pull keeps the swirl tight.
    GeneratedEffect::GravityMotion{{0.f, 0.f}, {50.f, 10.f},
                                   {90.f, 0.f}, {-60.f, 0.f}},
    {0.f, 0.f}, {0.f, 0.f},  // start, end spin
};
}  // namespace

galaxy* galaxy::createGenerated() { return GeneratedEffect::create<galaxy>(); }

galaxy::~galaxy() = default;

bool galaxy::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
