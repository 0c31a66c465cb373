#include "effects/hearts_change_needfix.h"

#include "effects/GeneratedEffect.h"

namespace {
constexpr int kTotalParticles = 4;
constexpr const char* kTextureFile = "hearts_change_needfix.png";

// BEGIN GENERATED TEXTURE (tools/embed_particle_textures.py)
// 788 characters: Base64 of a gzip-compressed PNG.
constexpr const char kTextureImageData[] =
    "H4sIAAAAAAACAwE3Asj9iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAYAAACqaXHeAAAB/klEQVR42u2bDc2DMBCGJ6ESJgEJ"
    "lTAJk4AEHCChEpBQCUhAAhLebUm/ZFn2Qa8c/bndJU0WwqD30Jaj994FwOWX20UBKAAFoAAOtNuzDc82PZt/ay4ctwydtOFa"
    "7uMeUzh+yw2gC52JtTWcb4lOu/DfWHOhb6cBMETHv5nfAWHDOUfMhb6yAuiIT2PPxo9OmnCMy9bY0VDC+T+bg+Mm/Oa2KAil"
    "nH+fEv7E6+9C2JvzC9q3ZWtN2AIwQo6NVABXyLMrBcAoEMBIAbAKBLDGArCQazYGwCAYwBADwAsG4GMALIIBLDEApJsCUAAK"
    "QAHoa3ALwCQYwKSRoH4LxH0N/sQCuAVg+oX5vwXgLhDAnQLACARgQNwUdYKcd0jYFe4EAeiQmBiREBV6HMgMSYgJLA7mBp3E"
    "uU8B8EootLhNvuKfZAgS0uN9gwB6MAskvJSFLxVAK1MhaugjUSN0awAASTSVIpKqeb9gQCaZXI2vRofMOsG5IudnFBBKmkog"
    "zCDI4sCsFC0N4ZDzYNIKm0I7SNNR58Eslna1L3jIoBbPETL3qFwub0+KGFfwqM+z1AtcmRfHmRLeoqKCCY6ocUDjFSOvYbsk"
    "OL6cMeRRqGSGKocfOV5xNQGIHQ1ZnnpJAFuVJy7XUy8N4Fv67V6qH6XL1nruwKY1AFo4qQAUQNn2ALRtdX0lNkWqAAAAAElF"
    "TkSuQmCC4E1KCDcCAAA=";
// END GENERATED TEXTURE
}  // namespace

hearts_change_needfix* hearts_change_needfix::createGenerated() {
    auto* effect = new hearts_change_needfix();
    if (effect->initGenerated()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

hearts_change_needfix::~hearts_change_needfix() = default;

bool hearts_change_needfix::initGenerated() {
    if (!initWithTotalParticles(kTotalParticles)) return false;

    setDuration(0.4f);
    setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    setAngle(113.9159f);
    setAngleVar(175.6175f);
    setStartColor({0.4017226f, 0.8057718f, 0.2193477f, 0.5f});
    setStartColorVar({0.f, 0.f, 0.f, 0.06857342f});
    setEndColor({0.4014461f, 0.7619299f, 0.3203508f, 1.f});
    setEndColorVar({0.04607235f, 0.06723566f, 0.05953018f, 0.09053938f});
    setStartSize(10.f);
    setStartSizeVar(5.f);
    setEndSize(5.f);
    setEndSizeVar(20.f);

    setPosition(engine::Vec2(160.f, 240.f));
    setLife(0.720858f);
    setLifeVar(0.3847389f);
    setPosVar(engine::Vec2(0.f, 0.f));
    setEmitterMode(Mode::Gravity);
    setGravity(engine::Vec2(0.f, 0.f));
    setSpeed(94.71319f);
    setSpeedVar(43.07577f);
    setTangentialAccel(144.3708f);
    setTangentialAccelVar(-187.6069f);
    setRadialAccel(-57.04187f);
    setRadialAccelVar(17.55139f);
    setRotationIsDir(false);
    setStartSpin(0.f);
    setStartSpinVar(0.f);
    setEndSpin(10.f);
    setEndSpinVar(10.f);

    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    if (!getBatchNode()) GeneratedEffect::loadTexture(this, kTextureFile);
    if (!getTexture() &&
        !GeneratedEffect::loadEmbeddedTexture(this, "hearts_change_needfix", kTextureFile, kTextureImageData)) {
        return false;
    }
    GeneratedEffect::finish(this, "hearts_change_needfix");
    return true;
}
