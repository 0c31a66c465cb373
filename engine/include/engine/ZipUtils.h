#pragma once
// Deflation of text into a zlib stream, and inflation of gzip and zlib data (zlib). The wrapper is detected from the header; anything else is
// refused. The inflated size is capped, so a small hostile input cannot exhaust memory.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class ZipUtils {
public:
    static constexpr size_t kDefaultMaxInflatedSize = 16u * 1024u * 1024u;

    ZipUtils() = delete;

    // The bytes of `text` as one zlib stream at the default level (it starts 0x78 0x9C); empty only
    // when zlib runs out of memory.
    static std::vector<unsigned char> compress(std::string_view text);

    static bool isGzip(const unsigned char* data, size_t length);
    static bool isZlib(const unsigned char* data, size_t length);

    // The inflated bytes of one complete gzip or zlib stream; empty (logged) when the data is neither,
    // is damaged or truncated, has bytes after the stream, or inflates to more than `maxSize` bytes.
    static std::optional<std::vector<unsigned char>> inflate(const unsigned char* data, size_t length,
                                                             size_t maxSize = kDefaultMaxInflatedSize);
};

}  // namespace engine
