#include "effects/GeneratedEffect.h"

#include <optional>
#include <string>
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

void report(const char* className, const char* what, int line) {
    const std::string message = std::string(className) + ": " + what;
    engine::checkFailed(message.c_str(), __FILE__, kReportingFunction, line);
}

}  // namespace

float GeneratedEffect::sizeFactor() {
    return static_cast<float>(SharedMembers::getInstance()->m_ballDiameter / kDesignBallDiameter);
}

void GeneratedEffect::loadTexture(engine::ParticleSystem* effect, const char* textureFile) {
    effect->setOpacityModifyRGB(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const bool notice = files->isMissingFileNoticeEnabled();
    files->setMissingFileNoticeEnabled(false);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImageIfAvailable(textureFile);
    files->setMissingFileNoticeEnabled(notice);
    if (texture) effect->setTexture(texture);
}

bool GeneratedEffect::loadEmbeddedTexture(engine::ParticleSystem* effect, const char* className,
                                          const char* textureFile, std::string_view textureImageData) {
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
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();  // the handle holds the only reference
    if (!image->initWithImageData(bytes->data(), bytes->size())) {
        report(className, "error init image with Data", __LINE__);
        return false;
    }
    effect->setTexture(engine::TextureCache::getInstance()->addImage(image.get(), textureFile));
    return true;
}

void GeneratedEffect::finish(engine::ParticleSystem* effect, const char* className) {
    effect->setYCoordFlipped(1);
    if (!effect->getTexture()) report(className, "error loading the texture", __LINE__);
}
