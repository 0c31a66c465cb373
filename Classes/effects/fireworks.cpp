#include "effects/fireworks.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 184;
constexpr const char* kTextureFile = "fireworks.png";
}  // namespace

fireworks* fireworks::createGenerated() {
    auto* effect = new fireworks();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

fireworks::~fireworks() = default;

bool fireworks::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(-1.f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(0.f);
    setAngleVar(180.f);
    setStartColor({0.9173115f, 0.6300698f, 0.4334849f, 1.f});
    setStartColorVar({0.9772904f, 0.2f, 0.2f, 1.f});
    setEndColor({0.f, 0.f, 0.f, 0.98f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(37.26708f);
    setStartSizeVar(30.32f);
    setEndSize(0.f);
    setEndSizeVar(0.f);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.1f);
    setLifeVar(1.3f);
    setPosVar(engine::Vec2(0.f, 0.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(39.47f, -298.3307f));
    setSpeed(190.79f);
    setSpeedVar(111.84f);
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
    GeneratedEffect::finish(this, "fireworks");
    return true;
}
