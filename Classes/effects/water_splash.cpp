#include "effects/water_splash.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 12;
constexpr const char* kTextureFile = "water_splash.png";
}  // namespace

water_splash* water_splash::createGenerated() {
    auto* effect = new water_splash();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

water_splash::~water_splash() = default;

bool water_splash::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.1f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(0.f);
    setAngleVar(360.f);
    setStartColor({0.619642f, 0.7427453f, 0.9027752f, 1.f});
    setStartColorVar({0.f, 0.f, 0.f, 0.f});
    setEndColor({0.5102102f, 0.9221548f, 0.9387723f, 1.f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(39.f);
    setStartSizeVar(0.f);
    setEndSize(0.f);
    setEndSizeVar(0.f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.45f);
    setLifeVar(0.f);
    setPosVar(engine::Vec2(0.f, 0.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(0.f, -250.f));
    setSpeed(75.f);
    setSpeedVar(100.f);
    setTangentialAccel(0.f);
    setTangentialAccelVar(0.f);
    setRadialAccel(0.f);
    setRadialAccelVar(0.f);
    setRotationIsDir(false);
    setStartSpin(0.f);
    setStartSpinVar(113.8801f);
    setEndSpin(0.f);
    setEndSpinVar(0.f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    GeneratedEffect::finish(this, "water_splash");
    return true;
}
