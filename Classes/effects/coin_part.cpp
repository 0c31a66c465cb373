/*
 * Builds a particle burst by setting each emitter value in code, then loading a texture and
 * leaving the last step to GeneratedEffect. Allocation and set-up are separate steps, and a failed
 * set-up frees the object again.
 */
#include "effects/coin_part.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 73;
constexpr const char* kTextureFile = "coin-particle.png";
}  // namespace

coin_part* coin_part::createGenerated() {
    auto* effect = new coin_part();
    if (effect->initGenerated()) {
        // The effect is handed over autoreleased, so a caller must retain it or add it to a parent
        // node to keep it.
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

coin_part::~coin_part() = default;

bool coin_part::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.05f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(0.f);
    setAngleVar(360.f);
    setStartColor({0.9344695f, 0.8891193f, 0.5644045f, 0.74f});
    setStartColorVar({0.1734521f, 0.f, 0.f, 1.f});
    setEndColor({0.9412066f, 0.9412286f, 0.9412168f, 0.75f});
    setEndColorVar({0.f, 0.f, 0.f, 0.5186093f});
    setStartSize(37.26708f);
    setStartSizeVar(30.32f);
    setEndSize(0.f);
    setEndSizeVar(0.f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.05f);
    setLifeVar(0.8571914f);
    setPosVar(engine::Vec2(0.f, 0.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(0.f, 0.f));
    setSpeed(190.79f);
    setSpeedVar(111.84f);
    setTangentialAccel(0.f);
    setTangentialAccelVar(0.f);
    setRadialAccel(0.f);
    setRadialAccelVar(0.f);
    setRotationIsDir(false);
    setStartSpin(0.f);
    setStartSpinVar(109.6002f);
    setEndSpin(0.f);
    setEndSpinVar(115.6444f);

    // The rate fills the pool within one mean life: 73 / 0.05 is 1460 particles a second, or 73
    // over the 0.05 duration. Particle count and life are read here, so both must be set earlier.
    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    GeneratedEffect::finish(this, "coin_part");
    return true;
}
