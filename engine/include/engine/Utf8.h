#pragma once
// Conversions between UTF-8 and UTF-16 (Java strings). Malformed input never fails: each broken
// sequence or lone surrogate becomes U+FFFD.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static std::u16string toUtf16(std::string_view text);
    static std::string fromUtf16(std::u16string_view text);
};

}  // namespace engine
