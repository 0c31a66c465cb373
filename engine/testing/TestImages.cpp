/*
 * Builds grey test pictures in memory by driving the libpng and libjpeg encoders, and puts byte
 * buffers on disk. Both encoders feed one prepared row to the library again and again, so only the
 * size and, for PNG, the alpha channel vary. The bytes returned can go straight to the file
 * writer, which the text writer also uses.
 */
#include "TestImages.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine::testing {
namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in the vector, so there is nothing to flush; a null pointer instead would
// make libpng fall back to its stdio flush.
void flushPng(png_structp) {}

}  // namespace

std::vector<unsigned char> TestImages::png(int width, int height, bool alpha) {
    std::vector<unsigned char> out;
    const int channels = alpha ? 4 : 3;
    const std::vector<png_byte> row(static_cast<size_t>(width) * channels, 0x80);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors with longjmp, which lands here and makes setjmp return nonzero. The
    // null checks come first because png_jmpbuf needs a valid struct. The vectors above are built
    // before the jump point, so the throw still destroys them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(row.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<unsigned char> TestImages::jpeg(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);  // test data only: the default handler exits on failure
    jpeg_create_compress(&info);
    // A null buffer makes libjpeg allocate one with malloc and grow it as needed; it stays the
    // caller's, so jpeg_destroy_compress leaves it for the free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3, 0x80);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

void TestImages::write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void TestImages::writeText(const std::string& path, const std::string& text) {
    write(path, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace engine::testing
