#include "effects/moving_magic.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 5;
constexpr const char* kTextureFile = "star_particle.png";
}  // namespace

moving_magic* moving_magic::createGenerated() {
    auto* effect = new moving_magic();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

moving_magic::~moving_magic() = default;

bool moving_magic::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(-1.f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(0.f);
    setAngleVar(360.f);
    setStartColor({0.9999928f, 1.f, 1.f, 0.73f});
    setStartColorVar({0.f, 0.f, 0.f, 0.f});
    setEndColor({0.9952754f, 0.9990664f, 0.9872926f, 0.f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(49.26f);
    setStartSizeVar(0.f);
    setEndSize(0.f);
    setEndSizeVar(0.f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.5f);
    setLifeVar(0.f);
    setPosVar(engine::Vec2(10.f, 10.f));
    setEmitterMode(Mode::Radius);
    setStartRadius(23.17061f);
    setStartRadiusVar(7.254464f);
    setEndRadius(0.f);
    setEndRadiusVar(0.f);
    setRotatePerSecond(168.454f);
    setRotatePerSecondVar(0.f);
    setStartSpin(0.f);
    setStartSpinVar(0.f);
    setEndSpin(100.f);
    setEndSpinVar(0.f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    GeneratedEffect::finish(this, "moving_magic");
    return true;
}
