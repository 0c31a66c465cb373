#pragma once
// zlib streams (RFC 1950) at the default level, for request bodies and data carried in code.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Zlib {
public:
    // The bytes of `text` compressed as one zlib stream; empty only when zlib runs out of memory.
    static std::vector<unsigned char> compress(std::string_view text);
    // The inflated bytes; empty when the stream is damaged, truncated, followed by other bytes, or
    // would inflate beyond `maxLength`.
    static std::optional<std::vector<unsigned char>> uncompress(const void* data, size_t length, size_t maxLength);
};

}  // namespace engine
