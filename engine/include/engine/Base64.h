#pragma once
// Base64 with the standard alphabet ("+", "/"), "=" padding and no line breaks.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string encode(const void* data, size_t length);
    static std::string encode(std::string_view bytes) { return encode(bytes.data(), bytes.size()); }
    // Empty when the text is not canonical Base64: a length that is not a multiple of 4, a byte
    // outside the alphabet (line breaks and blanks included), misplaced padding, or padding bits set.
    static std::optional<std::vector<unsigned char>> decode(std::string_view text);
};

}  // namespace engine
