#pragma once
// A texture as the renderer would hold it. Headless: no pixels, only the image's size and the
// pixel format it would be uploaded in.
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88 };

class Texture2D : public Ref {
public:
    // The format given to textures created from now on without an explicit one. Default RGBA8888.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // `path` names the texture (its cache key or file); the format is the current default.
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh);
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh, PixelFormat format);
    static Texture2D* createWithImage(Image* image, const std::string& path);
    static Texture2D* createWithImage(Image* image, const std::string& path, PixelFormat format);

    // Fails (logged) for a size that is not positive.
    bool init(const std::string& path, int pixelsWide, int pixelsHigh, PixelFormat format);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const;
    // In points; one point is one pixel here.
    Size getContentSize() const { return getContentSizeInPixels(); }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    const std::string& getPath() const { return _path; }
    // The encoded picture of a texture made from an image of bytes; null when its path names its file.
    const std::shared_ptr<const std::vector<unsigned char>>& getEncodedData() const { return _encoded; }

private:
    std::string _path;
    std::shared_ptr<const std::vector<unsigned char>> _encoded;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    PixelFormat _pixelFormat = PixelFormat::RGBA8888;
};

}  // namespace engine
