/*
 * Writes small pictures with PngWriter and reads them back through libpng, so the writer is
 * checked against an independent decoder. One test covers pixel values, alpha and row padding; the
 * other makes writes fail in four ways and checks that the earlier file survives. Both look for a
 * leftover file with the suffix ".part" beside the target.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/PngWriter.h"

namespace {

using engine::PngWriter;
namespace fs = std::filesystem;

// The file read back by libpng as 0xAARRGGBB values, row by row; empty when it is not a PNG.
std::vector<uint32_t> readBack(const std::string& path, int& width, int& height) {
    png_image image{};
    // libpng checks the version before it reads, so it must be set first. On failure width and
    // height keep the caller's values.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set between the two calls: the first fills in the file's own format, the second converts to
    // the one asked for here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        // libpng delivers the bytes as R, G, B, A. For ff 00 00 80 this builds 0x80ff0000. The
        // widening to uint32_t keeps the shift by 24 out of a signed int's sign bit.
        pixels.push_back(uint32_t{bytes[i + 3]} << 24 | uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    }
    return pixels;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PngWriterTest, EveryPixelReadsBackWithItsAlphaFromRowsWithPadding) {
    engine::testing::TempDir folder;
    const int width = 5;
    const int height = 3;
    const int pitch = 4 * width + 12;  // rows further apart than their pixels, as a surface's may be
    // Colours under an alpha of 0 or nearly 0 are included, since premultiplying on the way would
    // lose them.
    const std::vector<uint32_t> expected = {
        0xff000000, 0xffffffff, 0x80ff0000, 0x0000ff00, 0xff0000ff,  //
        0x01020304, 0xfe102030, 0x7f7f7f7f, 0x00000000, 0xffabcdef,  //
        0x40c0a080, 0xc0406080, 0xff808080, 0x10ffffff, 0xee123456,
    };
    // The filler makes padding visible: a writer that ignored the pitch of 32 would take bytes 20
    // to 31 for pixels of the second row.
    std::vector<unsigned char> rows(static_cast<size_t>(pitch) * height, 0x5a);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rows[static_cast<size_t>(y) * pitch], &expected[static_cast<size_t>(y) * width], 4 * width);
    }
    const std::string path = folder.file("picture.png");
    std::string error;
    ASSERT_TRUE(PngWriter::write(path, width, height, rows.data(), pitch, &error)) << error;
    int readWidth = 0;
    int readHeight = 0;
    EXPECT_EQ(readBack(path, readWidth, readHeight), expected);
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
    EXPECT_FALSE(fs::exists(path + ".part"));
}

// A picture that cannot be written is an error with its reason, and whatever stood at the path
// before is still there, whole.
TEST(PngWriterTest, AFailedWriteSaysWhyAndLeavesTheOldFileAsItWas) {
    engine::testing::TempDir folder;
    const uint32_t pixel = 0xff336699;
    const struct {
        const char* name;
        std::string path;
        int width;
        const void* pixels;
    } cases[] = {
        {"no such folder", folder.file("missing/picture.png"), 1, &pixel},
        {"its part file cannot be made", folder.file("blocked.png"), 1, &pixel},
        {"no pixels", folder.file("empty.png"), 0, &pixel},
        {"null pixels", folder.file("null.png"), 1, nullptr},
    };
    // A directory under the part file's name keeps a file from being created there. It must exist
    // before the loop starts.
    fs::create_directory(folder.file("blocked.png.part"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool stood = c.path.find("missing/") == std::string::npos;
        // The stream is a temporary, so it is flushed and closed before the write is tried.
        if (stood) std::ofstream(c.path, std::ios::binary) << "the picture before";
        std::string error;
        EXPECT_FALSE(PngWriter::write(c.path, c.width, 1, c.pixels, 4, &error));
        EXPECT_FALSE(error.empty());
        if (stood) {
            EXPECT_EQ(contentOf(c.path), "the picture before");
        }
        // Asks for a regular file and not for mere existence, because the directory made above is
        // still there in one case.
        EXPECT_FALSE(fs::is_regular_file(c.path + ".part"));
    }
}

}  // namespace
