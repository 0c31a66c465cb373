#include "effects/cannon_blow.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 500;
constexpr const char* kTextureFile = "smoke_particle.png";
}  // namespace

cannon_blow* cannon_blow::createGenerated() {
    auto* effect = new cannon_blow();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

cannon_blow::~cannon_blow() = default;

bool cannon_blow::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(89.9f);
    setAngleVar(36.97667f);
    setStartColor({1.f, 0.1491314f, 0.f, 1.f});
    setStartColorVar({1.f, 0.f, 0.f, 1.f});
    setEndColor({1.f, 0.1491314f, 0.f, 1.f});
    setEndColorVar({1.f, 0.f, 0.f, 1.f});
    setStartSize(7.84f);
    setStartSizeVar(5.37f);
    setEndSize(0.f);
    setEndSizeVar(0.f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(160.f, 240.f));
    setLife(0.07f);
    setLifeVar(0.5805f);
    setPosVar(engine::Vec2(0.f, 4.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(0.f, 0.f));
    setSpeed(154.81f);
    setSpeedVar(48.47f);
    setTangentialAccel(0.f);
    setTangentialAccelVar(0.f);
    setRadialAccel(0.f);
    setRadialAccelVar(0.f);
    setRotationIsDir(false);
    setStartSpin(0.f);
    setStartSpinVar(0.f);
    setEndSpin(0.f);
    setEndSpinVar(0.f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    GeneratedEffect::finish(this, "cannon_blow");
    return true;
}
