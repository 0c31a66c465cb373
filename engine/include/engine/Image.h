#pragma once
// An encoded image (PNG or JPEG). Headless: only the header is read, for the size and alpha.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

class Image : public Ref {
public:
    struct Header {
        ImageFormat format = ImageFormat::Unknown;
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
    };

    // The format by signature; Unknown for anything else.
    static ImageFormat detectFormat(const unsigned char* data, size_t length);
    // Empty (and logged) when the format is unknown or the header is damaged. Safe on any thread.
    static std::optional<Header> readHeader(const unsigned char* data, size_t length);

    Image() = default;
    // Through FileUtils; false (logged) when the file is missing or not a readable image.
    bool initWithImageFile(const std::string& path);
    // The format is detected from the bytes; false (logged) when it is not a readable image.
    bool initWithImageData(const unsigned char* data, size_t length);

    int getWidth() const { return _header.width; }
    int getHeight() const { return _header.height; }
    ImageFormat getFileType() const { return _header.format; }
    bool hasAlpha() const { return _header.hasAlpha; }
    // The full path it was read from; empty for an image made from bytes.
    const std::string& getFilePath() const { return _filePath; }
    // The encoded bytes of an image made from bytes (a download), shared with the textures made of it
    // so that a drawing back-end can decode them; null for an image read from a file, whose file has them.
    const std::shared_ptr<const std::vector<unsigned char>>& getData() const { return _data; }

private:
    Header _header;
    std::string _filePath;
    std::shared_ptr<const std::vector<unsigned char>> _data;
};

}  // namespace engine
