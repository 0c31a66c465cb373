#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding). Encoding writes no line breaks. Decoding is strict: it refuses any character
// outside the alphabet, a length that is not a multiple of four, misplaced padding and non-zero
// spare bits, so corrupt text is never turned into plausible bytes. Line breaks and blanks are
// skipped, as carried text is often wrapped.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    Base64() = delete;

    static std::string encode(const unsigned char* data, size_t length);
    static std::string encode(std::string_view bytes) {
        return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    // Empty when the text is not valid Base64; an empty text decodes to no bytes.
    static std::optional<std::vector<unsigned char>> decode(std::string_view text);
};

}  // namespace engine
