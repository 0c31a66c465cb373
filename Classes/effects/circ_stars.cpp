#include "effects/circ_stars.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 3;
constexpr const char* kTextureFile = "star_particle.png";
}  // namespace

circ_stars* circ_stars::createGenerated() {
    auto* effect = new circ_stars();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

circ_stars::~circ_stars() = default;

bool circ_stars::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(-1.f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(0.f);
    setAngleVar(74.25175f);
    setStartColor({0.9999928f, 1.f, 1.f, 0.73f});
    setStartColorVar({0.f, 0.f, 0.f, 0.f});
    setEndColor({0.9952754f, 0.9990664f, 0.9872926f, 0.f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(49.26f);
    setStartSizeVar(0.f);
    setEndSize(49.f);
    setEndSizeVar(0.f);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(3.f);
    setLifeVar(0.f);
    setPosVar(engine::Vec2(55.f, 0.f));
    setEmitterMode(Mode::Radius);
    setStartRadius(70.f);
    setStartRadiusVar(0.f);
    setEndRadius(72.32628f);
    setEndRadiusVar(0.f);
    setRotatePerSecond(168.454f);
    setRotatePerSecondVar(0.f);
    setStartSpin(0.f);
    setStartSpinVar(0.f);
    setEndSpin(100.f);
    setEndSpinVar(0.f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    GeneratedEffect::finish(this, "circ_stars");
    return true;
}
