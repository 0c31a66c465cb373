#include "effects/water_splash.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "water_splash", 12, "water_splash.png", {},
    GeneratedEffect::Sizes::ScaledToBall,
    0.1f,  // duration
    {0.f, 360.f},  // angle
    {{0.619642f, 0.7427453f, 0.9027752f, 1.f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{0.5102102f, 0.9221548f, 0.9387723f, 1.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {39.f, 0.f}, {0.f, 0.f},  // start, end size
    {0.f, 0.f}, {0.45f, 0.f}, {0.f, 0.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{0.f, -250.f}, {75.f, 100.f},
                                   {0.f, 0.f}, {0.f, 0.f}},
    {0.f, 113.8801f}, {0.f, 0.f},  // start, end spin
};
}  // namespace

water_splash* water_splash::createGenerated() { return GeneratedEffect::create<water_splash>(); }

water_splash::~water_splash() = default;

bool water_splash::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
