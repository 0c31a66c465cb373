/*
 * Recognises PNG and JPEG data by its first bytes and reads the size and alpha from the header,
 * without decoding pixels. Both ways of loading an image go through `readHeader`, which picks the
 * library by signature and turns the library's errors into a log line and an empty result. An
 * image made from memory keeps a copy of the encoded bytes, while one made from a file keeps only
 * its full path.
 */
#include "engine/Image.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image";
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegSignature[3] = {0xff, 0xd8, 0xff};

// libpng and libjpeg report errors by longjmp. Only plain data lives in the functions that set the
// jump points, so nothing with a destructor is skipped.

struct PngSource {
    // Borrowed from the caller. The offset never passes the length, which `pngRead` relies on when
    // it subtracts them.
    const unsigned char* data;
    size_t length;
    size_t offset;
    char error[200];
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflowing sum: with length 33 and offset 30, a
    // request for 8 exceeds the remaining 3. png_error does not return, so nothing is copied then.
    if (count > source->length - source->offset) png_error(png, "truncated data");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Must not return to libpng. It keeps the message, cut to 199 characters, in the source struct and
// jumps back into `readPngHeader`.
void pngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->error, sizeof source->error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool readPngHeader(const unsigned char* data, size_t length, Image::Header* header, char* error, size_t errorSize) {
    PngSource source{data, length, 0, "unknown error"};
    // The source is passed here as the error pointer and again below as the read pointer, so both
    // callbacks share one struct.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    if (!png) {
        std::snprintf(error, errorSize, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A later libpng error lands here with a nonzero value, so the jump point has to be set before
    // reading starts. If the info struct is null, setjmp is not reached and the preset "unknown
    // error" is reported.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::snprintf(error, errorSize, "%s", source.error);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    // Reads the chunks ahead of the pixel data, which include tRNS, so the transparency test below
    // can see it.
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    header->format = ImageFormat::Png;
    header->width = static_cast<int>(width);
    header->height = static_cast<int>(height);
    // A palette image has no alpha bit in its colour type but can still be transparent through a
    // tRNS chunk, so both are tested.
    header->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrorManager {
    // Must stay the first member: `jpegErrorExit` casts the pointer libjpeg holds to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char error[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default handler, which ends the process. It must not return, so it
// formats the message and jumps into `readJpegHeader`.
void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->error);
    std::longjmp(manager->jump, 1);
}

// Keeps libjpeg's messages off stderr, since errors are logged by `readHeader` instead.
void jpegSilence(j_common_ptr) {}

bool readJpegHeader(const unsigned char* data, size_t length, Image::Header* header, char* error, size_t errorSize) {
    jpeg_decompress_struct info;
    JpegErrorManager manager;
    // The error manager is installed before the decompressor is created because creation can
    // already report an error.
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = jpegErrorExit;
    manager.base.output_message = jpegSilence;
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(error, errorSize, "%s", manager.error);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    // TRUE makes a stream with tables but no image an error.
    jpeg_read_header(&info, TRUE);
    header->format = ImageFormat::Jpeg;
    header->width = static_cast<int>(info.image_width);
    header->height = static_cast<int>(info.image_height);
    header->hasAlpha = false;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

// Each length is tested before its memcmp, so short data is not read past its end: the first 5
// bytes of a PNG give Unknown.
ImageFormat Image::detectFormat(const unsigned char* data, size_t length) {
    if (!data) return ImageFormat::Unknown;
    if (length >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        return ImageFormat::Png;
    }
    if (length >= sizeof kJpegSignature && std::memcmp(data, kJpegSignature, sizeof kJpegSignature) == 0) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

std::optional<Image::Header> Image::readHeader(const unsigned char* data, size_t length) {
    const ImageFormat format = detectFormat(data, length);
    Header header;
    char error[JMSG_LENGTH_MAX] = "";
    bool ok = false;
    switch (format) {
        case ImageFormat::Png: ok = readPngHeader(data, length, &header, error, sizeof error); break;
        case ImageFormat::Jpeg: ok = readJpegHeader(data, length, &header, error, sizeof error); break;
        case ImageFormat::Unknown:
            log(LogLevel::Error, kTag, "unknown image format (%zu bytes)", length);
            return std::nullopt;
    }
    // Ensures that a header returned from here has both sides above zero, whichever library read
    // it.
    if (ok && (header.width <= 0 || header.height <= 0)) {
        std::snprintf(error, sizeof error, "empty image %dx%d", header.width, header.height);
        ok = false;
    }
    if (!ok) {
        log(LogLevel::Error, kTag, "damaged %s header: %s", format == ImageFormat::Jpeg ? "JPEG" : "PNG",
            error);
        return std::nullopt;
    }
    return header;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        log(LogLevel::Error, kTag, "image file '%s' not found", path.c_str());
        return false;
    }
    const std::vector<unsigned char> data = files->getDataFromFile(fullPath);
    // An empty file gives length 0, which is an unknown format, so it fails here.
    if (!initWithImageData(data.data(), data.size())) {
        log(LogLevel::Error, kTag, "image file '%s' not readable", fullPath.c_str());
        return false;
    }
    _filePath = fullPath;
    // Has to follow `initWithImageData`, which has just stored a copy of the bytes.
    _data.reset();
    return true;
}

// The members change only after the header has been accepted, so bad data leaves the image as it
// was. The bytes are copied, and the caller may free its buffer afterwards.
bool Image::initWithImageData(const unsigned char* data, size_t length) {
    std::optional<Header> header = readHeader(data, length);
    if (!header) return false;
    _header = *header;
    _data = std::make_shared<const std::vector<unsigned char>>(data, data + length);
    return true;
}

}  // namespace engine
