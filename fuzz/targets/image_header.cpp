// Image headers (PNG, JPEG): any bytes give a header or a refusal, the same one as an image made
// of the bytes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const auto header = engine::Image::readHeader(data, size);
    engine::Image* image = new engine::Image();
    const bool made = image->initWithImageData(data, size);
    if (made != header.has_value()) std::abort();
    if (header && (image->getWidth() != header->width || image->getHeight() != header->height ||
                   image->getFileType() != header->format || header->width <= 0 || header->height <= 0)) {
        std::abort();
    }
    image->release();
    return 0;
}
