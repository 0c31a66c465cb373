#pragma once
// Encoders for test data that the engine only decodes: gzip and zlib streams, and Base64 text.
#include <string>
#include <vector>

namespace engine::testing {

class TestEncoding {
public:
    static std::vector<unsigned char> gzip(const std::vector<unsigned char>& bytes);
    static std::vector<unsigned char> zlib(const std::vector<unsigned char>& bytes);
    static std::string base64(const std::vector<unsigned char>& bytes);
    static std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

}  // namespace engine::testing
