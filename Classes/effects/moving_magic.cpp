#include "effects/moving_magic.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "moving_magic", 5, "star_particle.png", {},
    GeneratedEffect::Sizes::ScaledToBall,
    -1.f,  // duration
    {0.f, 360.f},  // angle
    {{0.9999928f, 1.f, 1.f, 0.73f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{0.9952754f, 0.9990664f, 0.9872926f, 0.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {49.26f, 0.f}, {0.f, 0.f},  // start, end size
    {0.f, 0.f}, {0.5f, 0.f}, {10.f, 10.f},  // position, life, position variance
    GeneratedEffect::RadiusMotion{{23.17061f, 7.254464f}, {0.f, 0.f},
                                  {168.454f, 0.f}},
    {0.f, 0.f}, {100.f, 0.f},  // start, end spin
};
}  // namespace

moving_magic* moving_magic::createGenerated() { return GeneratedEffect::create<moving_magic>(); }

moving_magic::~moving_magic() = default;

bool moving_magic::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
