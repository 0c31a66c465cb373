/*
 * Saves 32-bit ARGB pixels as an RGBA PNG. PngWriter::write checks the arguments, encodes into a
 * ".part" file beside the target and renames it only once encoding, flush and close have all
 * succeeded, so a failed encode leaves a file already at the path as it was. libpng reports errors
 * by jumping back into encode, and the reason reaches the caller through Failure.
 */
#include "engine/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// The caller may pass no error string; the reason is then dropped and only the false result tells
// of the failure.
struct Failure {
    std::string* error;
    void say(const std::string& why) const {
        if (error) *error = why;
    }
};

// libpng requires that an error handler does not return, hence the jump to the setjmp in encode.
// The string made for say is destroyed before the jump, which would skip its destructor.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    failure->say(message ? message : "PNG encoding failed");
    png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// The encoding proper; no C++ object with a destructor may live across the setjmp.
bool encode(std::FILE* file, int width, int height, const unsigned char* pixels, int pitch, std::vector<png_byte>& row,
            Failure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Accepts a null png or info, so one call covers both ways of failing.
        png_destroy_write_struct(&png, &info);
        failure.say("out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The defaults try every filter on every row and compress at level 6: most of a screenshot's cost.
    // Unfiltered at the fastest level a 720 x 1280 screenshot costs a fraction of that and is under
    // twice the size.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which may be more than 4 * width; the padding is never read.
        const unsigned char* from = pixels + static_cast<ptrdiff_t>(y) * pitch;
        png_byte* to = row.data();
        for (int x = 0; x < width; ++x, to += 4) {
            uint32_t argb;
            // memcpy reads the pixel whatever its alignment. Shifting the value makes the result
            // independent of byte order: 0xFF336699 is written as 33 66 99 FF.
            std::memcpy(&argb, from + 4 * x, 4);
            to[0] = static_cast<png_byte>(argb >> 16);
            to[1] = static_cast<png_byte>(argb >> 8);
            to[2] = static_cast<png_byte>(argb);
            to[3] = static_cast<png_byte>(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngWriter::write(const std::string& path, int width, int height, const void* pixels, int pitch, std::string* error) {
    Failure failure{error};
    if (width <= 0 || height <= 0 || !pixels || pitch < 4 * width) {
        failure.say("no pixels to write");
        return false;
    }
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) {
        failure.say(std::strerror(errno));
        return false;
    }
    // Owned here and not in encode, so a jump out of libpng cannot skip its destructor.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    bool written = encode(file, width, height, static_cast<const unsigned char*>(pixels), pitch, row, failure);
    // Testing written keeps the encoder's own reason from being overwritten by a later one. The
    // flush and the close below still run after a failure.
    if (std::fflush(file) != 0 && written) {
        failure.say(std::strerror(errno));
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        failure.say(std::strerror(errno));
        written = false;
    }
    if (written && std::rename(part.c_str(), path.c_str()) != 0) {
        failure.say(std::strerror(errno));
        written = false;
    }
    if (!written) std::remove(part.c_str());
    return written;
}

}  // namespace engine
