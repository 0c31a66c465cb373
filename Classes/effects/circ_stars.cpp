#include "effects/circ_stars.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "circ_stars", 3, "star_particle.png", {},
    GeneratedEffect::Sizes::AsDesigned,
    -1.f,  // duration
    {0.f, 74.25175f},  // angle
    {{0.9999928f, 1.f, 1.f, 0.73f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{0.9952754f, 0.9990664f, 0.9872926f, 0.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {49.26f, 0.f}, {49.f, 0.f},  // start, end size
    {0.f, 0.f}, {3.f, 0.f}, {55.f, 0.f},  // position, life, position variance
    GeneratedEffect::RadiusMotion{{70.f, 0.f}, {72.32628f, 0.f},
                                  {168.454f, 0.f}},
    {0.f, 0.f}, {100.f, 0.f},  // start, end spin
};
}  // namespace

circ_stars* circ_stars::createGenerated() { return GeneratedEffect::create<circ_stars>(); }

circ_stars::~circ_stars() = default;

bool circ_stars::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
