/*
 * Describes a texture by its path, size and pixel format and, when it is made from an image, by
 * that image's data. The create overloads lead to one that passes its arguments to createObject,
 * and init checks the size and fills the fields. The default format is shared by the whole process
 * and is read when a texture is created without a format, so changing it leaves existing textures
 * as they are.
 */
#include "engine/Texture2D.h"

#include <atomic>

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {
namespace {
// Read by the main thread only in practice, atomic so that a loader thread may read it too.
std::atomic<PixelFormat> g_defaultFormat{PixelFormat::RGBA8888};
}  // namespace

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultFormat = format; }

PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultFormat; }

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh) {
    return create(path, pixelsWide, pixelsHigh, getDefaultAlphaPixelFormat());
}

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh, PixelFormat format) {
    return createObject<Texture2D>(path, pixelsWide, pixelsHigh, format);
}

Texture2D* Texture2D::createWithImage(Image* image, const std::string& path) {
    return createWithImage(image, path, getDefaultAlphaPixelFormat());
}

Texture2D* Texture2D::createWithImage(Image* image, const std::string& path, PixelFormat format) {
    ENGINE_CHECK(image, "texture of a null image");
    // Keeps the dereferences below from being reached if the check lets execution go on.
    if (!image) return nullptr;
    Texture2D* texture = create(path, image->getWidth(), image->getHeight(), format);
    // init takes no image, so the data is attached afterwards.
    if (texture) texture->_encoded = image->getData();
    return texture;
}

bool Texture2D::init(const std::string& path, int pixelsWide, int pixelsHigh, PixelFormat format) {
    // Both sides must be at least 1: a size of 0x64 is refused before any field is written.
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log(LogLevel::Error, "Texture2D", "texture '%s' of size %dx%d refused", path.c_str(), pixelsWide,
            pixelsHigh);
        return false;
    }
    _path = path;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _pixelFormat = format;
    return true;
}

Size Texture2D::getContentSizeInPixels() const {
    return {static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)};
}

}  // namespace engine
