#include "effects/new_star_spark.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "new_star_spark", 73, "stars_magic_particle.png", {},
    GeneratedEffect::Sizes::ScaledToBall,
    0.05f,  // duration
    {0.f, 360.f},  // angle
    {{0.9344695f, 0.8891193f, 0.5644045f, 0.74f}, {0.1734521f, 0.f, 0.f, 1.f}},  // start colour
    {{0.9412066f, 0.9412286f, 0.9412168f, 0.75f}, {0.f, 0.f, 0.f, 0.5186093f}},  // end colour
    {37.26708f, 30.32f}, {0.f, 0.f},  // start, end size
    {0.f, 0.f}, {0.05f, 0.8571914f}, {0.f, 0.f},  // position, life, position variance
    GeneratedEffect::GravityMotion{{0.f, 0.f}, {190.79f, 111.84f},
                                   {0.f, 0.f}, {0.f, 0.f}},
    {0.f, 109.6002f}, {0.f, 115.6444f},  // start, end spin
};
}  // namespace

new_star_spark* new_star_spark::createGenerated() { return GeneratedEffect::create<new_star_spark>(); }

new_star_spark::~new_star_spark() = default;

bool new_star_spark::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
