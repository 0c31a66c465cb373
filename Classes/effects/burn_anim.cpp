#include "effects/burn_anim.h"

#include "effects/GeneratedEffect.h"

namespace {
// Class, particles, texture file, embedded image, sizes; then the emitter values in the order they are set.
constexpr GeneratedEffect::Recipe kRecipe = {
    "burn_anim", 7, "smoke_particle.png", {},
    GeneratedEffect::Sizes::ScaledToBall,
    0.5f,  // duration
    {0.f, 360.f},  // angle
    {{0.9893178f, 0.989341f, 0.9893286f, 0.81f}, {0.f, 0.f, 0.f, 0.f}},  // start colour
    {{0.9107869f, 0.9191751f, 0.9193385f, 0.f}, {0.f, 0.f, 0.f, 0.f}},  // end colour
    {35.05479f, 10.53f}, {3.95f, 0.f},  // start, end size
    {0.f, 0.f}, {0.524614f, 0.f}, {0.f, 0.f},  // position, life, position variance
    GeneratedEffect::RadiusMotion{{0.f, 0.f}, {25.f, 0.f},
                                  {234.47f, 111.32f}},
    {0.f, 20.57842f}, {0.f, 485.2873f},  // start, end spin
};
}  // namespace

burn_anim* burn_anim::createGenerated() { return GeneratedEffect::create<burn_anim>(); }

burn_anim::~burn_anim() = default;

bool burn_anim::initGenerated() { return GeneratedEffect::initialise(this, kRecipe); }
