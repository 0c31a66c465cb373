/*
 * Packs text into zlib format and unpacks gzip or zlib data whose format is told from its first
 * two bytes. Unpacking works in chunks straight into the result and holds it to a size limit given
 * by the caller, so a small input cannot grow without bound. A result comes back only for a stream
 * that reached its end with no bytes left over. Failures are logged and reported as an empty
 * vector or nullopt.
 */
#include "engine/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "ZipUtils";
constexpr size_t kChunk = 64u * 1024u;

}  // namespace

std::vector<unsigned char> ZipUtils::compress(std::string_view text) {
    // The worst-case size; compress then overwrites it with the real one, to which the vector is
    // cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> out(size);
    if (::compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())) !=
        Z_OK) {
        log(LogLevel::Error, kTag, "compression failed");
        return {};
    }
    out.resize(size);
    return out;
}

bool ZipUtils::isGzip(const unsigned char* data, size_t length) {
    return data && length >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

bool ZipUtils::isZlib(const unsigned char* data, size_t length) {
    // Deflate method, a window of at most 32 KiB, and the header check bits.
    return data && length >= 2 && (data[0] & 0x0f) == 8 && (data[0] >> 4) <= 7 &&
           ((static_cast<unsigned>(data[0]) << 8) | data[1]) % 31 == 0;
}

std::optional<std::vector<unsigned char>> ZipUtils::inflate(const unsigned char* data, size_t length,
                                                            size_t maxSize) {
    int windowBits = 0;
    if (isGzip(data, length)) {
        // Adding 16 makes zlib expect a gzip header and trailer instead of its own.
        windowBits = 15 + 16;
    } else if (isZlib(data, length)) {
        windowBits = 15;
    } else {
        log(LogLevel::Error, kTag, "data is neither gzip nor zlib");
        return std::nullopt;
    }
    // avail_in is an unsigned int, so a greater length would be cut short by the cast below.
    if (length > UINT_MAX) {
        log(LogLevel::Error, kTag, "compressed data too large");
        return std::nullopt;
    }

    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        log(LogLevel::Error, kTag, "cannot start inflation");
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);

    std::vector<unsigned char> out;
    int status = Z_OK;
    while (status == Z_OK) {
        // Output of exactly maxSize bytes is allowed. The stream may still have its trailer to
        // read at that point, so one more call runs with a single spare byte: if the byte stays
        // unused, that call's status decides.
        if (out.size() >= maxSize) {
            // Room is full: one more byte of output means the cap is passed.
            unsigned char probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            status = ::inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0) {
                inflateEnd(&stream);
                log(LogLevel::Error, kTag, "inflated data exceeds %zu bytes", maxSize);
                return std::nullopt;
            }
            break;
        }
        const size_t grow = std::min(kChunk, maxSize - out.size());
        const size_t offset = out.size();
        out.resize(offset + grow);
        stream.next_out = out.data() + offset;
        stream.avail_out = static_cast<uInt>(grow);
        status = ::inflate(&stream, Z_NO_FLUSH);
        // Drops the part of the chunk that was not filled, so out.size() is the true output length
        // when the next round tests the limit.
        out.resize(offset + (grow - stream.avail_out));
        // Z_BUF_ERROR: no progress is possible, the input ended before the stream did.
    }
    // Bytes after the end of the stream count as damage too, including a second gzip member joined
    // to the first.
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) {
        log(LogLevel::Error, kTag, "damaged or truncated compressed data");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
