#pragma once
// Small real image files for tests: encoded with libpng and libjpeg, so headers are genuine.
#include <string>
#include <vector>

namespace engine::testing {

class TestImages {
public:
    static std::vector<unsigned char> png(int width, int height, bool alpha = true);
    static std::vector<unsigned char> jpeg(int width, int height);
    // Creates the folders on the way.
    static void write(const std::string& path, const std::vector<unsigned char>& bytes);
    static void writeText(const std::string& path, const std::string& text);
};

}  // namespace engine::testing
