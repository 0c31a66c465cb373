#include "effects/reg_cannon.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 13;
constexpr const char* kTextureFile = "particles_reg_cannon.png";

// BEGIN GENERATED TEXTURE (tools/embed_particle_textures.py)
// 944 characters: Base64 of a gzip-compressed PNG.
constexpr const char kTextureImageData[] =
    "H4sIAAAAAAACAwGrAlT9iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAACcklEQVR42s2XsWoiURSGMzqrJCuj"
    "RBLJElAiTlJElphqQGEQJE0IwcJKgghpwlZB2MpuwG6LFGm2sLfxCVKmzQPkIfIK5h/47jK4cbNmWWaKrzme8//nnnvnOrOx"
    "WCw2PoC1grW11jVNC1tkRHaJDL+l12nmb5JSCIcmmyInHJEXBcgTy5GTpSb1Lw2YFYdinzHYFjuiJPbEF9gjtkOOQ032vYn8"
    "ydxmNaFYEYN9URFVURMu1IhVyClR46Bhr2pilfknscV4dxE9EIfiWHwVDXEKDWLH5BxQs4vGFprWew2YlRvzcCVlVlnHzBMt"
    "4Ys2+MQ8curUlNEwTfw2ieUG0ozMmIcjPRIniIdGZ+JcXIouXBI7I8ej5ggN08QmHm82kOLQOIyujEA43qboiAvRE30xEEMY"
    "EOuR06GmgUYZTQeP1FsN2JzcIvvnsoomK+tici2+iVsxglti1+R0qWmi4aJZxMNebsCKrL7EIaozyg6CV+IGw7EIxAQCYiNy"
    "rqjpoFFHsxSZghVtwOz9Np0ecph8RtpH+DtmP8S9+An3xAJybqi5QOMUzX08fp2F6PhzXCQVHiePMfYY7QiDOzEVMzGHGbE7"
    "ckbU9NDw0KzgkTPbYMafiYy/yjPd4mT32d8xq5xi+iAe4YHYlJwxNX00WmhWI9sQelrR/c9zpdY4vT6P14BDFjDqGYZP4hme"
    "iM3ICagZoOGjWcMjb85BtIEC97rLnrU5SENGOmG/56w6NH6BZ2JzcibUDNFoo+niUUhkA7FuQayHMPbHMBEXUexXcex/Ron4"
    "O479hSQRr2Sxv5Qm4rU8ER8mifg0S8zH6X/9PH8FqAGr9bS4is4AAAAASUVORK5CYIKZxGGnqwIAAA==";
// END GENERATED TEXTURE
}  // namespace

reg_cannon* reg_cannon::createGenerated() {
    auto* effect = new reg_cannon();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

reg_cannon::~reg_cannon() = default;

bool reg_cannon::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.1f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(90.f);
    setAngleVar(39.53222f);
    setStartColor({0.7414181f, 0.7530884f, 0.7467924f, 1.f});
    setStartColorVar({0.f, 0.f, 0.f, 0.f});
    setEndColor({0.4669525f, 0.4506417f, 0.4786682f, 1.f});
    setEndColorVar({0.f, 0.f, 0.f, 0.f});
    setStartSize(20.f);
    setStartSizeVar(5.37f);
    setEndSize(3.f);
    setEndSizeVar(5.f);
    const float factor = GeneratedEffect::sizeFactor();
    setStartSize(getStartSize() * factor);
    setEndSize(getEndSize() * factor);

    setPosition(engine::Vec2(0.f, 0.f));
    setLife(0.390487f);
    setLifeVar(0.f);
    setPosVar(engine::Vec2(0.f, 0.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(0.f, -100.f));
    setSpeed(95.8369f);
    setSpeedVar(0.f);
    setTangentialAccel(0.f);
    setTangentialAccelVar(0.f);
    setRadialAccel(109.4819f);
    setRadialAccelVar(0.f);
    setRotationIsDir(false);
    setStartSpin(0.f);
    setStartSpinVar(0.f);
    setEndSpin(0.f);
    setEndSpinVar(0.f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    if (!getTexture() &&
        !GeneratedEffect::loadEmbeddedTexture(this, "reg_cannon", kTextureFile, kTextureImageData)) {
        return false;
    }
    GeneratedEffect::finish(this, "reg_cannon");
    return true;
}
