/*
 * Sets up a particle effect from a recipe of emitter values. initialise() drives the rest: it
 * creates the particles, copies the values, scales the sizes to the ball if asked, derives the
 * emission rate and then looks for a texture, first in the file and then in the embedded image.
 * finish() comes last because it checks the outcome of both texture sources. Failures are reported
 * through one helper that names the effect's class. The order matters where later steps read
 * values back from the effect.
 */
#include "effects/GeneratedEffect.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/SharedMembers.h"
#include "engine/Base64.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/TextureCache.h"
#include "engine/ZipUtils.h"

namespace {

constexpr double kDesignBallDiameter = 38.0;
// The steps below run as part of each effect's initGenerated, so failures are reported under it.
constexpr const char* kReportingFunction = "initGenerated";

// Callers pass their own __LINE__, so the report points at the step that failed and not at this
// helper.
void report(const char* className, const char* what, int line) {
    const std::string message = std::string(className) + ": " + what;
    engine::checkFailed(message.c_str(), __FILE__, kReportingFunction, line);
}

}  // namespace

float GeneratedEffect::sizeFactor() {
    // The division is done in double and rounded once at the end. A ball diameter of 57 gives 57 /
    // 38 = 1.5.
    return static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / kDesignBallDiameter);
}

void GeneratedEffect::loadTexture(engine::ParticleSystem* effect, const char* textureFile) {
    effect->setOpacityModifyRGB(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The previous setting is remembered and put back, not simply switched on, so a caller that
    // had turned the notice off finds it still off.
    const bool notice = files->isMissingFileNoticeEnabled();
    files->setMissingFileNoticeEnabled(false);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImageIfAvailable(textureFile);
    files->setMissingFileNoticeEnabled(notice);
    // Without a loaded image the effect's current texture is left as it is; initialise() tests for
    // a texture afterwards to decide on the embedded one.
    if (texture) effect->setTexture(texture);
}

bool GeneratedEffect::loadEmbeddedTexture(engine::ParticleSystem* effect, const char* className,
                                          const char* textureFile, std::string_view textureImageData) {
    // The text is unpacked in three stages, Base64, then inflate, then image decoding. Each stage
    // needs the result of the one before, and a failure returns before the effect's texture is
    // touched.
    std::optional<std::vector<unsigned char>> packed = engine::Base64::decode(textureImageData);
    if (!packed) {
        report(className, "error decoding textureImageData", __LINE__);
        return false;
    }
    std::optional<std::vector<unsigned char>> bytes = engine::ZipUtils::inflate(packed->data(), packed->size());
    if (!bytes) {
        report(className, "error ungzipping textureImageData", __LINE__);
        return false;
    }
    // adopt takes over the reference that new creates, so the image is let go on the failure
    // return as well as on success.
    engine::RefPtr<engine::Image> image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    if (!image->initWithImageData(bytes->data(), bytes->size())) {
        report(className, "error init image with Data", __LINE__);
        return false;
    }
    effect->setTexture(engine::TextureCache::getInstance()->addImage(image.get(), textureFile));
    return true;
}

bool GeneratedEffect::initialise(engine::ParticleSystem* effect, const Recipe& recipe) {
    using engine::ParticleSystem;
    // The particle count has to be accepted before anything else is set; on failure the recipe's
    // values are not applied.
    if (!effect->initWithTotalParticles(recipe.totalParticles)) return false;

    effect->setDuration(recipe.duration);
    effect->setBlendFunc({engine::BlendFunc::kSrcAlpha, engine::BlendFunc::kOneMinusSrcAlpha});
    effect->setAngle(recipe.angle.value);
    effect->setAngleVar(recipe.angle.variance);
    effect->setStartColor(recipe.startColor.value);
    effect->setStartColorVar(recipe.startColor.variance);
    effect->setEndColor(recipe.endColor.value);
    effect->setEndColorVar(recipe.endColor.variance);
    effect->setStartSize(recipe.startSize.value);
    effect->setStartSizeVar(recipe.startSize.variance);
    effect->setEndSize(recipe.endSize.value);
    effect->setEndSizeVar(recipe.endSize.variance);
    // The sizes just set are read back and multiplied, while the variances stay as designed. With
    // a factor of 1.5, a start size of 20 with variance 5 becomes 30 with variance 5.
    if (recipe.sizes == Sizes::ScaledToBall) {
        const float factor = sizeFactor();
        effect->setStartSize(effect->getStartSize() * factor);
        effect->setEndSize(effect->getEndSize() * factor);
    }

    effect->setPosition(recipe.position);
    effect->setLife(recipe.life.value);
    effect->setLifeVar(recipe.life.variance);
    effect->setPosVar(recipe.positionVariance);
    // The motion holds one of two types, so when it is not gravity it must be radius. A third type
    // added to the variant would need its own branch here, since std::get throws on a mismatch.
    if (const auto* gravity = std::get_if<GravityMotion>(&recipe.motion)) {
        effect->setEmitterMode(ParticleSystem::Mode::Gravity);
        effect->setGravity(gravity->gravity);
        effect->setSpeed(gravity->speed.value);
        effect->setSpeedVar(gravity->speed.variance);
        effect->setTangentialAccel(gravity->tangentialAcceleration.value);
        effect->setTangentialAccelVar(gravity->tangentialAcceleration.variance);
        effect->setRadialAccel(gravity->radialAcceleration.value);
        effect->setRadialAccelVar(gravity->radialAcceleration.variance);
        effect->setRotationIsDir(false);
    } else {
        const auto& radius = std::get<RadiusMotion>(recipe.motion);
        effect->setEmitterMode(ParticleSystem::Mode::Radius);
        effect->setStartRadius(radius.startRadius.value);
        effect->setStartRadiusVar(radius.startRadius.variance);
        effect->setEndRadius(radius.endRadius.value);
        effect->setEndRadiusVar(radius.endRadius.variance);
        effect->setRotatePerSecond(radius.rotationPerSecond.value);
        effect->setRotatePerSecondVar(radius.rotationPerSecond.variance);
    }
    effect->setStartSpin(recipe.startSpin.value);
    effect->setStartSpinVar(recipe.startSpin.variance);
    effect->setEndSpin(recipe.endSpin.value);
    effect->setEndSpinVar(recipe.endSpin.variance);

    // Particles are emitted as fast as they expire on average: 100 particles living 2 seconds give
    // 50 per second. The life must be set before this line and must not be zero; its variance
    // plays no part.
    effect->setEmissionRate(static_cast<float>(effect->getTotalParticles()) / effect->getLife());
    // An effect that already has a batch node skips the texture file.
    if (!effect->getBatchNode()) loadTexture(effect, recipe.textureFile);
    // The embedded image is the fallback: the conditions are tested left to right, so it is
    // decoded just when there is still no texture and the recipe carries one. If decoding fails,
    // the effect keeps the values set so far, but finish() is not run.
    if (!effect->getTexture() && !recipe.embeddedTexture.empty() &&
        !loadEmbeddedTexture(effect, recipe.className, recipe.textureFile, recipe.embeddedTexture)) {
        return false;
    }
    finish(effect, recipe.className);
    return true;
}

void GeneratedEffect::finish(engine::ParticleSystem* effect, const char* className) {
    effect->setYCoordFlipped(1);
    // Reporting does not change the result: initialise() still returns true for an effect left
    // without a texture.
    if (!effect->getTexture()) report(className, "error loading the texture", __LINE__);
}
