#include "effects/cannon_change.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 30;
constexpr const char* kTextureFile = "stars_magic_particle.png";
}  // namespace

cannon_change* cannon_change::createGenerated() {
    auto* effect = new cannon_change();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

cannon_change::~cannon_change() = default;

bool cannon_change::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.5f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(86.3f);
    setAngleVar(360.f);
    setStartColor({0.9302781f, 0.9031025f, 0.7320374f, 0.1f});
    setStartColorVar({0.f, 0.f, 0.f, 0.f});
    setEndColor({1.f, 0.941618f, 0.8771955f, 0.f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(50.66f);
    setStartSizeVar(0.f);
    setEndSize(225.16f);
    setEndSizeVar(99.08075f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.231783f);
    setLifeVar(0.f);
    setPosVar(engine::Vec2(0.f, -64.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(0.f, 0.f));
    setSpeed(0.f);
    setSpeedVar(0.f);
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
    GeneratedEffect::finish(this, "cannon_change");
    return true;
}
