#pragma once
// Writes pixels as a PNG file quickly: unfiltered at zlib's fastest level, several times faster than
// the library defaults for a somewhat larger file. Any viewer reads it.
#include <cstdint>
#include <string>

namespace engine {

class PngWriter {
public:
    // `pixels`: `height` rows of `width` 32-bit ARGB values (alpha in the top byte), `pitch` bytes
    // apart. Written beside `path` first and then moved onto it, so that a failure leaves no part
    // of a picture there. On failure returns false with the reason in `error`.
    static bool write(const std::string& path, int width, int height, const void* pixels, int pitch,
                      std::string* error = nullptr);
};

}  // namespace engine
