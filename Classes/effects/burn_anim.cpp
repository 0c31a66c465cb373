#include "effects/burn_anim.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 7;
constexpr const char* kTextureFile = "smoke_particle.png";
}  // namespace

burn_anim* burn_anim::createGenerated() {
    auto* effect = new burn_anim();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

burn_anim::~burn_anim() = default;

bool burn_anim::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.5f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(0.f);
    setAngleVar(360.f);
    setStartColor({0.9893178f, 0.989341f, 0.9893286f, 0.81f});
    setStartColorVar({0.f, 0.f, 0.f, 0.f});
    setEndColor({0.9107869f, 0.9191751f, 0.9193385f, 0.f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(35.05479f);
    setStartSizeVar(10.53f);
    setEndSize(3.95f);
    setEndSizeVar(0.f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.524614f);
    setLifeVar(0.f);
    setPosVar(engine::Vec2(0.f, 0.f));
    setEmitterMode(Mode::Radius);
    setStartRadius(0.f);
    setStartRadiusVar(0.f);
    setEndRadius(25.f);
    setEndRadiusVar(0.f);
    setRotatePerSecond(234.47f);
    setRotatePerSecondVar(111.32f);
    setStartSpin(0.f);
    setStartSpinVar(20.57842f);
    setEndSpin(0.f);
    setEndSpinVar(485.2873f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    GeneratedEffect::finish(this, "burn_anim");
    return true;
}
